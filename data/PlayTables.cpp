/*
 * Decides by table name which tables belong to play, and registers that decision with Table as its
 * rule.
 */
#include "data/PlayTables.h"

#include <set>

#include "core/Table.h"

namespace data {

bool writtenByPlay(const std::string& table) {
    static const std::set<std::string> written = {
        "newhand",           "level",        "battle_setting",     "mission",
        "mission_progress",  "loginreward",  "loginrewardtime",    "shouchongjiangli",
        "xinshoulibao",      "chongzhifuli", "slotmachine_normal", "slotmachine_hard",
        "chuzhengbuychariot"};
    // "user" needs its own test, being shorter than the five-character prefix; compare accepts
    // such short names without throwing.
    return table.compare(0, 5, "user_") == 0 || table == "user" || written.count(table) > 0;
}

void usePlayTables() {
    Table::setPlayTableRule(writtenByPlay);
}

}  // namespace data
