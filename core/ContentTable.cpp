/*
 * Answers lookups by a column's text from an index that one pass over the rows builds when the
 * column is first asked for.
 */
#include "core/ContentTable.h"

const ContentTable::Index& ContentTable::indexOf(const std::string& column) const {
    auto found = indexes_.find(column);
    if (found != indexes_.end()) {
        return found->second;
    }
    // The entry exists before the scan, so a column that no row has keeps an empty index and is
    // not scanned again.
    Index& index = indexes_[column];
    for (size_t r = 0; r < rows_.size(); ++r) {
        const engine::VariantMap& row = rows_[r].asVariantMap();
        auto cell = row.find(column);
        if (cell != row.end()) {
            index[cell->second.asString()].push_back(r);
        }
    }
    return index;
}

const std::vector<size_t>& ContentTable::where(const std::string& column,
                                               const std::string& value) const {
    // Static, so that the reference returned for a miss outlives the call.
    static const std::vector<size_t> none;
    const Index& index = indexOf(column);
    auto found = index.find(value);
    return found == index.end() ? none : found->second;
}

const engine::VariantMap* ContentTable::first(const std::string& column,
                                              const std::string& value) const {
    const std::vector<size_t>& matches = where(column, value);
    return matches.empty() ? nullptr : &rows_[matches.front()].asVariantMap();
}
