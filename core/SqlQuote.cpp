#include "core/SqlQuote.h"

namespace custom {

namespace {

// The text between two `mark`s, every `mark` inside doubled.
std::string quoted(std::string_view text, char mark) {
    std::string result;
    result.reserve(text.size() + 2);
    result += mark;
    for (char c : text) {
        if (c == mark) {
            result += mark;
        }
        result += c;
    }
    result += mark;
    return result;
}

}  // namespace

std::string sqlQuote(std::string_view text) {
    return quoted(text, '\'');
}

std::string sqlQuoteName(std::string_view name) {
    return quoted(name, '`');
}

}  // namespace custom
