#pragma once

#include <string>
#include <string_view>

namespace custom {

// The text as an SQL string literal: wrapped in single quotes, every single quote doubled.
// Every text that goes into a statement passes through here, so texts from the player or the
// server are stored exactly as they came and can never change what a statement does.
std::string sqlQuote(std::string_view text);

// A table or column name between backticks, every backtick inside doubled, so a name read
// from a file names one thing and can never end the statement's name early.
std::string sqlQuoteName(std::string_view name);

}  // namespace custom
