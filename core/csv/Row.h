#pragma once

#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace csv {

// One data line: its values in column order, and the parser's header to find them by name.
class Row {
  public:
    using Header = std::shared_ptr<const std::vector<std::string>>;

    explicit Row(Header header) : header_(std::move(header)) {}

    std::size_t size() const { return values_.size(); }
    void reserve(std::size_t count) { values_.reserve(count); }
    // Trims the value and appends it.
    void push(std::string value);
    // False when no column has that name.
    bool set(const std::string& name, const std::string& value);

    // Both throw csv::Error past the end or for an unknown name.
    const std::string& operator[](std::size_t index) const;
    const std::string& operator[](const std::string& name) const;

    const std::vector<std::string>& values() const { return values_; }

  private:
    Header header_;
    std::vector<std::string> values_;
};

// Each value followed by " | ".
std::ostream& operator<<(std::ostream& out, const Row& row);
// The values joined by ",".
std::ofstream& operator<<(std::ofstream& out, const Row& row);

}  // namespace csv
