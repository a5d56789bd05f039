#pragma once

#include <string>

#include "engine/base/Variant.h"

namespace engine {

// Reads XML property lists: dict, array, string, integer, real, true and false; date and data
// come back as their text. A missing or malformed file (dicts and arrays nested deeper than 256
// levels included) reads as empty and logs one line that names it; nothing is half read.
class PropertyList {
  public:
    // `name` is what the log line calls the file (the name the caller asked for).
    static VariantMap readMap(const std::string& fullPath, const std::string& name);
    static VariantVector readVector(const std::string& fullPath, const std::string& name);
};

}  // namespace engine
