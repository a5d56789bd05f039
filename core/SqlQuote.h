#pragma once

#include <string>
#include <string_view>

namespace custom {

// The text as an SQL string literal: wrapped in single quotes, every single quote doubled.
// Every text that goes into a statement passes through here, so texts from the player or the
// server are stored exactly as they came and can never change what a statement does.
std::string sqlQuote(std::string_view text);

}  // namespace custom
