#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Variant;

using VariantVector = std::vector<Variant>;
// Ordered maps: iteration order is part of observable behaviour (form bodies, tests).
using VariantMap = std::map<std::string, Variant>;
using IntVariantMap = std::map<int, Variant>;

// A loosely typed value. Database rows, event payloads and request bodies travel in it.
// Conversions never fail: a value of another kind converts the way the C library would
// (asInt of "12.7" is 12, of "abc" is 0), and a map or vector read out of a value of
// another kind is empty. A whole number beyond the range asked for reads as the nearest end
// of it (asInt of 3e9 is INT_MAX), and NaN as 0.
class Variant {
  public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, VECTOR, MAP, INT_KEY_MAP };

    static const Variant Null;

    Variant() = default;
    Variant(bool v);
    Variant(int v);
    Variant(int64_t v);
    Variant(float v);
    Variant(double v);
    Variant(const char* v);
    Variant(std::string v);
    Variant(VariantVector v);
    Variant(VariantMap v);
    Variant(IntVariantMap v);

    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // Views of the container kinds; a value of another kind yields a shared empty container.
    // On a temporary they return the container by value, so `for (auto& row :
    // db->getAll(sql).asVariantVector())` never iterates a destroyed vector.
    const VariantVector& asVariantVector() const&;
    const VariantMap& asVariantMap() const&;
    const IntVariantMap& asIntVariantMap() const&;
    VariantVector asVariantVector() &&;
    VariantMap asVariantMap() &&;
    IntVariantMap asIntVariantMap() &&;

    // Mutable access: a value of another kind becomes an empty container of the asked kind.
    VariantVector& vectorRef();
    VariantMap& mapRef();
    IntVariantMap& intMapRef();

    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

  private:
    void clear();
    void copyFrom(const Variant& other);
    void moveFrom(Variant&& other) noexcept;

    Type type_ = Type::NONE;
    union {
        bool b;
        int64_t i;
        float f;
        double d;
        std::string* s;
        VariantVector* vec;
        VariantMap* map;
        IntVariantMap* intMap;
    } v_{};
};

}  // namespace engine
