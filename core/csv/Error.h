#pragma once

#include <stdexcept>
#include <string>

namespace csv {

// The one exception of the CSV reader; every message starts "CSVparser : ".
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error("CSVparser : " + message) {}
};

}  // namespace csv
