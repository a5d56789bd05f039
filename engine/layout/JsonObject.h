#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

// One JSON object of a layout file, read with the file and the node it describes at hand, so
// that every problem is reported as one log line naming both. A getter leaves `out` untouched
// and returns false when the key is absent, or when its value has the wrong form (which it
// reports).
class JsonObject {
  public:
    JsonObject(const rapidjson::Value& value, const std::string& file, const std::string& node);

    const rapidjson::Value& value() const { return value_; }
    const std::string& file() const { return file_; }
    const std::string& node() const { return node_; }
    bool has(const char* key) const;

    bool getString(const char* key, std::string& out) const;
    bool getBool(const char* key, bool& out) const;
    bool getInt(const char* key, int& out) const;
    // A whole number; one beyond low to high is reported and clamped to the nearest end.
    bool getInt(const char* key, int& out, int low, int high) const;
    // A whole number, clamped to 0 to 255 (opacities).
    bool getByte(const char* key, uint8_t& out) const;
    // Numbers beyond the range of a float are refused as of the wrong form.
    bool getFloat(const char* key, float& out) const;
    // [x, y]
    bool getVec2(const char* key, Vec2& out) const;
    // [width, height]
    bool getSize(const char* key, Size& out) const;
    // [x, y, width, height]
    bool getRect(const char* key, Rect& out) const;
    // [r, g, b], each 0 to 255
    bool getColor3B(const char* key, Color3B& out) const;
    // [r, g, b] or [r, g, b, a]
    bool getColor4B(const char* key, Color4B& out) const;
    // A number for both axes, or [x, y]
    bool getScale(const char* key, Vec2& out) const;

    // Logs "layout "<file>": node "<node>": <problem>".
    void problem(const std::string& text) const;

  private:
    // The value under `key` when it has the form; reports another form.
    const rapidjson::Value* member(const char* key, bool (rapidjson::Value::*isForm)() const,
                                   const char* expected) const;
    // The numbers of an array of exactly `count` numbers, or of `count + optionalCount`.
    bool getNumbers(const char* key, float* out, size_t count, size_t optionalCount = 0) const;
    void wrongForm(const char* key, const char* expected) const;

    const rapidjson::Value& value_;
    const std::string& file_;
    std::string node_;
};

}  // namespace engine
