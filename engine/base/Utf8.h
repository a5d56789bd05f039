#pragma once

#include <string>

namespace engine {

// Character-wise views of UTF-8 text (a character is a lead byte and its continuation bytes).
class Utf8 {
  public:
    static size_t length(const std::string& text);
    // The first `count` characters.
    static std::string prefix(const std::string& text, size_t count);
    // The byte length of the first `count` characters.
    static size_t prefixLength(const std::string& text, size_t count);
    static std::string withoutLastCharacter(const std::string& text);
};

}  // namespace engine
