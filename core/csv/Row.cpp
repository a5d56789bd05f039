/*
 * Stores the values of one data line and finds them by position or by column name. A name is
 * looked up in the shared header, and its position there is the index into values_, so values must
 * be pushed in header order. If a name occurs twice in the header, the first column is used.
 */
#include "core/csv/Row.h"

#include <algorithm>

#include "core/String.h"
#include "core/csv/Error.h"

namespace csv {

namespace {

const char* const kNoValue = "can't return this value (doesn't exist)";

}  // namespace

void Row::push(std::string value) {
    webdevlib::trim(value);
    values_.push_back(std::move(value));
}

bool Row::set(const std::string& name, const std::string& value) {
    const auto column = std::find(header_->begin(), header_->end(), name);
    if (column == header_->end()) {
        return false;
    }
    const auto index = static_cast<std::size_t>(column - header_->begin());
    // A row can hold fewer values than the header has names: with two values, setting the third
    // column returns false instead of writing past the end.
    if (index >= values_.size()) {
        return false;
    }
    // Stored as given, without the trimming that push does.
    values_[index] = value;
    return true;
}

const std::string& Row::operator[](std::size_t index) const {
    if (index >= values_.size()) {
        throw Error(kNoValue);
    }
    return values_[index];
}

const std::string& Row::operator[](const std::string& name) const {
    const auto column = std::find(header_->begin(), header_->end(), name);
    if (column == header_->end()) {
        throw Error(kNoValue);
    }
    // Goes through the index overload for its range check.
    return (*this)[static_cast<std::size_t>(column - header_->begin())];
}

std::ostream& operator<<(std::ostream& out, const Row& row) {
    for (const std::string& value : row.values()) {
        out << value << " | ";
    }
    return out;
}

std::ofstream& operator<<(std::ofstream& out, const Row& row) {
    webdevlib::String line;
    line.join(row.values(), ",");
    out << line;
    return out;
}

}  // namespace csv
