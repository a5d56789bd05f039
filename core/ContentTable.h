#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Variant.h"

// The rows of one table the game never writes, as read once from the database, with lookups by
// a column's text. Indexes are built per column on first use. DBSqlite hands these out and drops
// them when a statement writes the table.
class ContentTable {
  public:
    ContentTable() = default;
    explicit ContentTable(engine::VariantVector rows) : rows_(std::move(rows)) {}

    // Every row in table order, each a map from column name to text.
    const engine::VariantVector& rows() const { return rows_; }
    // The positions in rows() of the rows whose `column` reads `value`, in table order.
    const std::vector<size_t>& where(const std::string& column, const std::string& value) const;
    // The first of those rows; null when there is none.
    const engine::VariantMap* first(const std::string& column, const std::string& value) const;

  private:
    using Index = std::unordered_map<std::string, std::vector<size_t>>;

    const Index& indexOf(const std::string& column) const;

    engine::VariantVector rows_;
    mutable std::unordered_map<std::string, Index> indexes_;
};
