/*
 * Turns CSV text into a header and rows, then edits, saves or exports them. The constructor works
 * in a fixed order: readLines gives the non-empty lines, parseHeader takes the first, and
 * parseRows joins and cuts the others into Row objects. The header must come before the rows,
 * because they share it by pointer and are checked against its size. Later edits change rows_ in
 * memory and reach the file when sync() is called.
 */
#include "core/csv/Parser.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/SqlQuote.h"
#include "core/String.h"
#include "core/csv/Error.h"

namespace csv {

namespace {

const char* const kCorrupted = "corrupted data !";

// The non-empty lines, cut at each line feed; a line keeps its carriage return.
std::vector<std::string> keepLines(const std::string& text) {
    std::vector<std::string> lines;
    // For "a\n\nb", start 0 and end 1 give "a", start 2 and end 2 give nothing, and start 3 and
    // end 4, the text's size, give "b".
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) {
            lines.emplace_back(text, start, end - start);
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace

Parser::Parser(const std::string& data, DataType kind, char separator)
    : fileName_(kind == eFILE ? data : std::string()), kind_(kind), separator_(separator) {
    const std::vector<std::string> lines = readLines(data);
    // readLines throws rather than return an empty list, so front() exists.
    parseHeader(lines.front());
    parseRows(lines);
}

std::vector<std::string> Parser::readLines(const std::string& data) const {
    if (kind_ == ePURE) {
        std::vector<std::string> lines = keepLines(data);
        if (lines.empty()) {
            throw Error("No Data in pure content");
        }
        return lines;
    }
    std::ifstream in(fileName_, std::ios::binary);
    if (!in) {
        throw Error("Failed to open " + fileName_);
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines = keepLines(text.str());
    if (lines.empty()) {
        throw Error("No Data in " + fileName_);
    }
    return lines;
}

void Parser::parseHeader(const std::string& line) {
    auto header = std::make_shared<std::vector<std::string>>();
    std::istringstream in(line);
    std::string name;
    while (std::getline(in, name, separator_)) {
        webdevlib::trim(name);
        header->push_back(name);
    }
    header_ = std::move(header);
}

void Parser::parseRows(const std::vector<std::string>& lines) {
    // A quoted value stays open exactly while the text holds an odd number of double quotes, so
    // lines are joined until the count is even and only then cut: each line is scanned once,
    // however far a stray quote carries.
    std::string carry;
    bool open = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        carry += lines[i];
        open = (std::count(lines[i].begin(), lines[i].end(), '"') % 2 == 1) != open;
        if (open) {
            // Puts back the line feed that keepLines cut off, so it stays part of the quoted
            // value.
            carry += '\n';
            continue;
        }
        parseRow(carry);
        // No entry of lines is empty, so carry still holds text after the loop exactly when a
        // quote is open.
        carry.clear();
    }
    // A quoted value still open at the end would silently lose its row.
    if (!carry.empty()) {
        throw Error(kCorrupted);
    }
}

void Parser::parseRow(const std::string& line) {
    Row row(header_);
    row.reserve(header_->size());
    bool inQuotes = false;
    bool quotedField = false;
    std::size_t fieldStart = 0;
    const auto takeField = [&](std::size_t end) {
        std::string field = line.substr(fieldStart, end - fieldStart);
        if (quotedField) {
            // Trimmed first, so a carriage return after the closing quote is not mistaken for it.
            webdevlib::trim(field);
            field = field.size() >= 2 ? field.substr(1, field.size() - 2) : std::string();
        }
        row.push(std::move(field));
    };
    for (std::size_t pos = 0; pos < line.size(); ++pos) {
        if (line[pos] == '"') {
            // The flag is set at the closing quote, while inQuotes is still true. In a,"b,c",d the
            // comma between b and c is passed over, which leaves the three fields a, b,c and d.
            quotedField = quotedField || inQuotes;
            inQuotes = !inQuotes;
        } else if (line[pos] == ',' && !inQuotes) {
            takeField(pos);
            fieldStart = pos + 1;
            quotedField = false;
        }
    }
    // No comma follows the last field, so it is taken here; a line ending in a comma gets an empty
    // last value.
    takeField(line.size());
    if (row.size() != header_->size()) {
        throw Error(kCorrupted);
    }
    rows_.push_back(std::move(row));
}

const std::string& Parser::getHeaderElement(unsigned index) const {
    if (index >= header_->size()) {
        throw Error("can't return this header (doesn't exist)");
    }
    return (*header_)[index];
}

Row& Parser::getRow(unsigned index) {
    if (index >= rows_.size()) {
        throw Error("can't return this row (doesn't exist)");
    }
    // The reference points into rows_, so do not keep it across addRow or deleteRow, which move
    // rows.
    return rows_[index];
}

bool Parser::deleteRow(unsigned index) {
    if (index >= rows_.size()) {
        return false;
    }
    rows_.erase(rows_.begin() + index);
    return true;
}

bool Parser::addRow(unsigned position, const std::vector<std::string>& values) {
    // With three rows, position 3 appends and position 4 is refused.
    if (position > rows_.size()) {
        return false;
    }
    Row row(header_);
    for (const std::string& value : values) {
        row.push(value);
    }
    rows_.insert(rows_.begin() + position, std::move(row));
    return true;
}

void Parser::sync() const {
    if (kind_ != eFILE) {
        return;
    }
    std::ofstream out(fileName_, std::ios::trunc);
    webdevlib::String headerLine;
    headerLine.join(*header_, ",");
    out << headerLine << "\n";
    for (const Row& row : rows_) {
        // The static type of out matters: std::ofstream selects the overload that joins with
        // commas, while a std::ostream would select the one that writes " | " after each value.
        out << row;
        out << "\n";
    }
}

std::string Parser::printSql(const std::string& table) const {
    std::size_t length = table.size() + 64;
    for (const std::string& name : *header_) {
        length += name.size() + 5;
    }
    for (const Row& row : rows_) {
        for (const std::string& value : row.values()) {
            length += value.size() + 6;
        }
    }
    std::string sql;
    sql.reserve(length);
    sql += "REPLACE INTO " + custom::sqlQuoteName(table) + " \r\n ( ";
    for (std::size_t i = 0; i < header_->size(); ++i) {
        sql += i > 0 ? ", " : " ";
        sql += custom::sqlQuoteName((*header_)[i]);
        sql += " ";
    }
    sql += " ) \r\n VALUES \r\n";
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        // The separator goes before each group except the first, so the list ends without a stray
        // comma.
        sql += r > 0 ? ", ( " : " ( ";
        const std::vector<std::string>& values = rows_[r].values();
        for (std::size_t i = 0; i < values.size(); ++i) {
            sql += i > 0 ? ", " : " ";
            sql += custom::sqlQuote(values[i]);
            sql += " ";
        }
        sql += " ) \r\n";
    }
    return sql;
}

}  // namespace csv
