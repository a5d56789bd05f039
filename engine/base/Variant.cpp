/*
 * Implements a tagged value in which type_ says which member of the union v_ is live. Numbers and
 * booleans sit in the union itself, while strings and containers are heap objects owned by the one
 * Variant pointing to them. copyFrom and moveFrom fill a Variant that owns nothing, and clear
 * brings it back to that state. The readers convert on the fly and leave the value alone, except
 * those for temporaries, which move the container out.
 */
#include "engine/base/Variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

const Variant Variant::Null;

namespace {
// Shared results for container reads of the wrong kind: the const& accessors need an object to
// refer to that outlives the call.
const VariantVector kEmptyVector;
const VariantMap kEmptyMap;
const IntVariantMap kEmptyIntMap;

// A real as a whole number, cut towards zero; beyond the 64-bit range it is the nearest end,
// and NaN is 0.
int64_t wholePart(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 - 1 as a double rounds up to 2^63, just past the range: hence >=.
    if (value >= static_cast<double>(std::numeric_limits<int64_t>::max())) {
        return std::numeric_limits<int64_t>::max();
    }
    // The lower end, -2^63, is exact as a double, so no rounding is involved here.
    if (value <= static_cast<double>(std::numeric_limits<int64_t>::min())) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

// Here digits means significant digits, and %g drops trailing zeros, so 2.50 comes out as 2.5.
std::string formatReal(double value, int digits) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*g", digits, value);
    return buf;
}
}  // namespace

Variant::Variant(bool v) : type_(Type::BOOLEAN) {
    v_.b = v;
}
Variant::Variant(int v) : type_(Type::INTEGER) {
    v_.i = v;
}
Variant::Variant(int64_t v) : type_(Type::INTEGER) {
    v_.i = v;
}
Variant::Variant(float v) : type_(Type::FLOAT) {
    v_.f = v;
}
Variant::Variant(double v) : type_(Type::DOUBLE) {
    v_.d = v;
}
Variant::Variant(const char* v) : type_(Type::STRING) {
    // A null pointer is stored as empty text, because std::string cannot be built from null.
    v_.s = new std::string(v ? v : "");
}
Variant::Variant(std::string v) : type_(Type::STRING) {
    v_.s = new std::string(std::move(v));
}
Variant::Variant(VariantVector v) : type_(Type::VECTOR) {
    v_.vec = new VariantVector(std::move(v));
}
Variant::Variant(VariantMap v) : type_(Type::MAP) {
    v_.map = new VariantMap(std::move(v));
}
Variant::Variant(IntVariantMap v) : type_(Type::INT_KEY_MAP) {
    v_.intMap = new IntVariantMap(std::move(v));
}

Variant::Variant(const Variant& other) {
    // The member initialisers have already made this value NONE, so there is nothing to clear
    // first.
    copyFrom(other);
}
Variant::Variant(Variant&& other) noexcept {
    moveFrom(std::move(other));
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // Copying before clearing keeps the old value if an allocation throws. It also matters
        // when other sits inside this value's own container, which clear destroys.
        Variant copy(other);
        clear();
        moveFrom(std::move(copy));
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        clear();
        moveFrom(std::move(other));
    }
    return *this;
}

Variant::~Variant() {
    clear();
}

void Variant::clear() {
    switch (type_) {
        case Type::STRING:
            delete v_.s;
            break;
        case Type::VECTOR:
            delete v_.vec;
            break;
        case Type::MAP:
            delete v_.map;
            break;
        case Type::INT_KEY_MAP:
            delete v_.intMap;
            break;
        default:
            break;
    }
    // Back to NONE, so a second clear, or the destructor afterwards, frees nothing.
    type_ = Type::NONE;
    v_.i = 0;
}

void Variant::copyFrom(const Variant& other) {
    type_ = other.type_;
    switch (type_) {
        case Type::STRING:
            v_.s = new std::string(*other.v_.s);
            break;
        case Type::VECTOR:
            v_.vec = new VariantVector(*other.v_.vec);
            break;
        case Type::MAP:
            v_.map = new VariantMap(*other.v_.map);
            break;
        case Type::INT_KEY_MAP:
            v_.intMap = new IntVariantMap(*other.v_.intMap);
            break;
        default:
            // The remaining kinds own no heap object, so copying the union whole is enough.
            v_ = other.v_;
            break;
    }
}

// Takes over the pointer and resets other, so that just one of the two deletes it. Whatever this
// value held is overwritten without being freed, which is why the assignments clear first.
void Variant::moveFrom(Variant&& other) noexcept {
    type_ = other.type_;
    v_ = other.v_;
    other.type_ = Type::NONE;
    other.v_.i = 0;
}

bool Variant::asBool() const {
    switch (type_) {
        case Type::BOOLEAN:
            return v_.b;
        case Type::INTEGER:
            return v_.i != 0;
        case Type::FLOAT:
            return v_.f != 0.0f;
        case Type::DOUBLE:
            return v_.d != 0.0;
        case Type::STRING:
            // The match is exact: "0.0" and "False" both read as true.
            return !(v_.s->empty() || *v_.s == "0" || *v_.s == "false");
        // Null and the containers read as false, even a container with entries.
        default:
            return false;
    }
}

int Variant::asInt() const {
    // A plain cast would usually keep just the low 32 bits and turn 4294967296 into 0; here it
    // reads as INT_MAX.
    const int64_t value = asInt64();
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

int64_t Variant::asInt64() const {
    switch (type_) {
        case Type::BOOLEAN:
            return v_.b ? 1 : 0;
        case Type::INTEGER:
            return v_.i;
        case Type::FLOAT:
            return wholePart(v_.f);
        case Type::DOUBLE:
            return wholePart(v_.d);
        case Type::STRING:
            // Parsing stops at the first character that is no digit, so "1e3" is 1 here but 1000
            // through asDouble. Text beyond the range gives the nearest end.
            return std::strtoll(v_.s->c_str(), nullptr, 10);
        default:
            return 0;
    }
}

float Variant::asFloat() const {
    return static_cast<float>(asDouble());
}

double Variant::asDouble() const {
    switch (type_) {
        case Type::BOOLEAN:
            return v_.b ? 1.0 : 0.0;
        case Type::INTEGER:
            return static_cast<double>(v_.i);
        case Type::FLOAT:
            return v_.f;
        case Type::DOUBLE:
            return v_.d;
        case Type::STRING:
            return std::atof(v_.s->c_str());
        default:
            return 0.0;
    }
}

std::string Variant::asString() const {
    switch (type_) {
        case Type::BOOLEAN:
            return v_.b ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(v_.i);
        case Type::FLOAT:
            // Seven digits for a float and fifteen for a double hide binary noise: 0.1f prints as
            // 0.1, not 0.100000001.
            return formatReal(v_.f, 7);
        case Type::DOUBLE:
            return formatReal(v_.d, 15);
        case Type::STRING:
            return *v_.s;
        default:
            return "";
    }
}

const VariantVector& Variant::asVariantVector() const& {
    // The reference points into this value's own container, so it dangles once the value is
    // destroyed or assigned another kind.
    return type_ == Type::VECTOR ? *v_.vec : kEmptyVector;
}

const VariantMap& Variant::asVariantMap() const& {
    return type_ == Type::MAP ? *v_.map : kEmptyMap;
}

const IntVariantMap& Variant::asIntVariantMap() const& {
    return type_ == Type::INT_KEY_MAP ? *v_.intMap : kEmptyIntMap;
}

VariantVector Variant::asVariantVector() && {
    // Steals the elements instead of copying them. The value stays a VECTOR and still owns the
    // emptied container, which its destructor deletes.
    return type_ == Type::VECTOR ? std::move(*v_.vec) : VariantVector{};
}

VariantMap Variant::asVariantMap() && {
    return type_ == Type::MAP ? std::move(*v_.map) : VariantMap{};
}

IntVariantMap Variant::asIntVariantMap() && {
    return type_ == Type::INT_KEY_MAP ? std::move(*v_.intMap) : IntVariantMap{};
}

// Any value of another kind is discarded here. The assignment has to come before the dereference,
// since v_.vec is live just for a VECTOR.
VariantVector& Variant::vectorRef() {
    if (type_ != Type::VECTOR) {
        *this = Variant(VariantVector{});
    }
    return *v_.vec;
}

VariantMap& Variant::mapRef() {
    if (type_ != Type::MAP) {
        *this = Variant(VariantMap{});
    }
    return *v_.map;
}

IntVariantMap& Variant::intMapRef() {
    if (type_ != Type::INT_KEY_MAP) {
        *this = Variant(IntVariantMap{});
    }
    return *v_.intMap;
}

// Kinds are compared before values, so integer 1 and double 1.0 are unequal. Containers compare
// element by element, which comes back through this operator for nested values.
bool Variant::operator==(const Variant& other) const {
    if (type_ != other.type_) {
        return false;
    }
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return v_.b == other.v_.b;
        case Type::INTEGER:
            return v_.i == other.v_.i;
        case Type::FLOAT:
            return v_.f == other.v_.f;
        case Type::DOUBLE:
            return v_.d == other.v_.d;
        case Type::STRING:
            return *v_.s == *other.v_.s;
        case Type::VECTOR:
            return *v_.vec == *other.v_.vec;
        case Type::MAP:
            return *v_.map == *other.v_.map;
        case Type::INT_KEY_MAP:
            return *v_.intMap == *other.v_.intMap;
    }
    return false;
}

}  // namespace engine
