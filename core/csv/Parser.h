#pragma once

#include <string>
#include <vector>

#include "core/csv/Error.h"
#include "core/csv/Row.h"

namespace csv {

// How the parser's first argument is read.
enum DataType {
    eFILE = 0,  // the path of a file
    ePURE = 1,  // the CSV text itself
};

// Reads a whole CSV input in its constructor into a header and rows; throws csv::Error when
// the input is missing, empty or corrupted, so a parser that exists always holds sound data.
//
// Data rows are cut at commas; a double-quoted value may hold commas and line feeds. Quotes
// are removed positionally (first and last character of the trimmed field); doubled quotes
// inside are kept as they are.
class Parser {
  public:
    Parser(const std::string& data, DataType kind = eFILE, char separator = ',');

    unsigned rowCount() const { return static_cast<unsigned>(rows_.size()); }
    unsigned columnCount() const { return static_cast<unsigned>(header_->size()); }
    std::vector<std::string> getHeader() const { return *header_; }
    const std::string& getHeaderElement(unsigned index) const;
    const std::string& getFileName() const { return fileName_; }

    Row& getRow(unsigned index);
    Row& operator[](unsigned index) { return getRow(index); }

    bool deleteRow(unsigned index);
    // Inserts before position (at the end when it equals the row count); each value trimmed.
    bool addRow(unsigned position, const std::vector<std::string>& values);
    // Rewrites the file of a file parser; nothing for a text parser.
    void sync() const;

    // One REPLACE statement writing every row into the table, values as SQL text literals.
    std::string printSql(const std::string& table) const;

  private:
    std::vector<std::string> readLines(const std::string& data) const;
    void parseHeader(const std::string& line);
    // Every line but the first, which is the header.
    void parseRows(const std::vector<std::string>& lines);
    // Cuts one line, whose quoted values all close, into a row.
    void parseRow(const std::string& line);

    std::string fileName_;
    DataType kind_;
    char separator_;
    Row::Header header_;
    std::vector<Row> rows_;
};

}  // namespace csv
