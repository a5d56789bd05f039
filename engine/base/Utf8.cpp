/*
 * Counts and cuts UTF-8 text without decoding it, taking each byte that is not a continuation byte
 * as the start of a character.
 */
#include "engine/base/Utf8.h"

namespace engine {

namespace {

// Continuation bytes start with the bits 10.
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

size_t Utf8::length(const std::string& text) {
    size_t length = 0;
    for (unsigned char c : text) {
        if (!isContinuation(c)) {
            ++length;
        }
    }
    return length;
}

std::string Utf8::prefix(const std::string& text, size_t count) {
    return text.substr(0, prefixLength(text, count));
}

size_t Utf8::prefixLength(const std::string& text, size_t count) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Compares the characters seen before this one, so it stops where character number count
        // begins: a 2-byte character followed by "b" gives 2 for count 1.
        if (!isContinuation(static_cast<unsigned char>(text[i])) && characters++ == count) {
            return i;
        }
    }
    return text.size();
}

std::string Utf8::withoutLastCharacter(const std::string& text) {
    size_t end = text.size();
    // Passes the trailing continuation bytes; the substr below then drops their lead byte too.
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return text.substr(0, end > 0 ? end - 1 : 0);
}

}  // namespace engine
