/*
 * Reads typed values out of one JSON object and logs those that do not fit. Getters of single
 * values rest on member, which checks presence and form; getters of lists rest on getNumbers,
 * which checks the length and each element before it writes anything. Defaults the caller sets
 * beforehand therefore survive a missing or malformed key. The value and the file name are held by
 * reference and must outlive the object, while the node path is a copy.
 */
#include "engine/layout/JsonObject.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"

namespace engine {

namespace {

// A number a float holds (NaN and infinity never come out of the JSON reader).
bool isFloat(const rapidjson::Value& v) {
    // Casting a double beyond a float's range is undefined, so such numbers are turned down first:
    // 1e39 fails, as FLT_MAX is about 3.4e38.
    return v.IsNumber() && std::fabs(v.GetDouble()) <= FLT_MAX;
}

}  // namespace

JsonObject::JsonObject(const rapidjson::Value& value, const std::string& file,
                       const std::string& node)
    : value_(value), file_(file), node_(node) {}

// HasMember requires an object, so that test has to come first.
bool JsonObject::has(const char* key) const {
    return value_.IsObject() && value_.HasMember(key);
}

void JsonObject::problem(const std::string& text) const {
    // A path hundreds of levels deep is shown by its two ends.
    constexpr size_t kEnd = 60;
    std::string path = node_;
    if (path.size() > 3 * kEnd) {
        // Cut only between names; a path of one long name is shown whole.
        const size_t head = path.find('/', kEnd);
        const size_t tail = path.rfind('/', path.size() - kEnd);
        // In a path of 200 characters, head is the first slash from index 60 on and tail the last
        // one up to index 140. Unless head lies before tail, there is no whole name between them
        // to drop.
        if (head != std::string::npos && tail != std::string::npos && head < tail) {
            path = path.substr(0, head) + "/..." + path.substr(tail);
        }
    }
    log("layout \"%s\": node \"%s\": %s", file_.c_str(), path.c_str(), text.c_str());
}

void JsonObject::wrongForm(const char* key, const char* expected) const {
    problem(std::string("\"") + key + "\" is not " + expected + ", ignored");
}

// The form test comes in as a pointer to a rapidjson member function, so one routine serves each
// kind of single value. Null covers both an absent key and a wrong form, but only the latter is
// logged. The result points into the JSON document and lives no longer than that.
const rapidjson::Value* JsonObject::member(const char* key,
                                           bool (rapidjson::Value::*isForm)() const,
                                           const char* expected) const {
    if (!has(key)) {
        return nullptr;
    }
    const rapidjson::Value& v = value_[key];
    if (!(v.*isForm)()) {
        wrongForm(key, expected);
        return nullptr;
    }
    return &v;
}

bool JsonObject::getString(const char* key, std::string& out) const {
    const rapidjson::Value* v = member(key, &rapidjson::Value::IsString, "a text");
    if (v) {
        // The length is passed along because a JSON text may contain a NUL character, where a
        // plain C string would end.
        out.assign(v->GetString(), v->GetStringLength());
    }
    return v != nullptr;
}

bool JsonObject::getBool(const char* key, bool& out) const {
    const rapidjson::Value* v = member(key, &rapidjson::Value::IsBool, "true or false");
    if (v) {
        out = v->GetBool();
    }
    return v != nullptr;
}

bool JsonObject::getInt(const char* key, int& out) const {
    // IsInt also refuses whole values written with a fraction, such as 3.0, and those that do not
    // fit an int.
    const rapidjson::Value* v = member(key, &rapidjson::Value::IsInt, "a whole number");
    if (v) {
        out = v->GetInt();
    }
    return v != nullptr;
}

bool JsonObject::getInt(const char* key, int& out, int low, int high) const {
    int value = 0;
    if (!getInt(key, value)) {
        return false;
    }
    // With a range of 1 to 10, a value of 12 passes max as 12 and leaves min as 10; since that
    // differs from 12, the correction is logged.
    out = std::min(high, std::max(low, value));
    if (out != value) {
        problem(std::string("\"") + key + "\" " + std::to_string(value) + " is beyond " +
                std::to_string(low) + " to " + std::to_string(high) + ", " + std::to_string(out) +
                " used");
    }
    return true;
}

bool JsonObject::getByte(const char* key, uint8_t& out) const {
    int value = 0;
    if (!getInt(key, value)) {
        return false;
    }
    // Clamps without a log line, unlike the ranged getInt: 300 gives 255 and -5 gives 0.
    out = static_cast<uint8_t>(std::min(255, std::max(0, value)));
    return true;
}

bool JsonObject::getFloat(const char* key, float& out) const {
    const rapidjson::Value* v = member(key, &rapidjson::Value::IsNumber, "a number");
    if (v && !isFloat(*v)) {
        wrongForm(key, "a number of a float's range");
        return false;
    }
    if (v) {
        out = static_cast<float>(v->GetDouble());
    }
    return v != nullptr;
}

bool JsonObject::getNumbers(const char* key, float* out, size_t count, size_t optionalCount) const {
    if (!has(key)) {
        return false;
    }
    const rapidjson::Value& v = value_[key];
    bool fits = v.IsArray() && (v.Size() == count || v.Size() == count + optionalCount);
    for (rapidjson::SizeType i = 0; fits && i < v.Size(); ++i) {
        fits = isFloat(v[i]);
    }
    if (!fits) {
        const std::string expected = "a list of " + std::to_string(count) + " numbers";
        wrongForm(key, expected.c_str());
        return false;
    }
    // Only the elements present are written, so an omitted optional one keeps what the caller put
    // in out. The array behind out needs room for count + optionalCount floats.
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
        out[i] = static_cast<float>(v[i].GetDouble());
    }
    return true;
}

bool JsonObject::getVec2(const char* key, Vec2& out) const {
    float n[2];
    if (!getNumbers(key, n, 2)) {
        return false;
    }
    out = Vec2(n[0], n[1]);
    return true;
}

bool JsonObject::getSize(const char* key, Size& out) const {
    float n[2];
    if (!getNumbers(key, n, 2)) {
        return false;
    }
    out = Size(n[0], n[1]);
    return true;
}

bool JsonObject::getRect(const char* key, Rect& out) const {
    float n[4];
    if (!getNumbers(key, n, 4)) {
        return false;
    }
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

namespace {

// Clamps before the cast, because converting a float whose whole part does not fit the type is
// undefined. Fractions are cut off: 127.9 gives 127.
uint8_t channel(float value) {
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

bool JsonObject::getColor3B(const char* key, Color3B& out) const {
    float n[3];
    if (!getNumbers(key, n, 3)) {
        return false;
    }
    out = Color3B(channel(n[0]), channel(n[1]), channel(n[2]));
    return true;
}

bool JsonObject::getColor4B(const char* key, Color4B& out) const {
    // The alpha preset stays when the list has three numbers, so [10, 20, 30] comes out opaque.
    float n[4] = {0, 0, 0, 255};
    if (!getNumbers(key, n, 3, 1)) {
        return false;
    }
    out = Color4B(channel(n[0]), channel(n[1]), channel(n[2]), channel(n[3]));
    return true;
}

bool JsonObject::getScale(const char* key, Vec2& out) const {
    float scale = 0;
    // A number is settled in this branch even when getFloat refuses it; falling through to getVec2
    // would log the same key twice. Any other form goes on to getVec2, which reports it unless it
    // is a pair.
    if (has(key) && value_[key].IsNumber()) {
        if (!getFloat(key, scale)) {
            return false;
        }
        out = Vec2(scale, scale);
        return true;
    }
    return getVec2(key, out);
}

}  // namespace engine
