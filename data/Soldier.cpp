/*
 * Looks up soldier rows, or a single column of one, by `sid` through the shared lookups; it holds
 * no rows itself.
 */
#include "data/Soldier.h"

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "data/Shared.h"

namespace data {

const char* const Soldier::TABLE_SOLDIER = "soldier";
const char* const Soldier::TABLE_SSOLDIER = "ssoldier";
const char* const Soldier::DATA_SOLDIER = "soldier_data";

Soldier::Soldier() : db_(DBConnector::getInstance()->open("", false, false)) {}

engine::VariantMap Soldier::getSoldierByID(int sid) {
    return rowWhere(db_, TABLE_SOLDIER, "sid", sid);
}
engine::VariantMap Soldier::getBigSoldierByID(int sid) {
    return rowWhere(db_, TABLE_SSOLDIER, "sid", sid);
}

// Fetches one column instead of the whole row. An unknown sid gives the empty text, so callers
// that load by this name must expect it.
std::string Soldier::getSoldierIcon(int sid) {
    return valueWhere(db_, TABLE_SOLDIER, "icon", "sid", sid).asString();
}
std::string Soldier::getSoldierCsb(int sid) {
    return valueWhere(db_, TABLE_SOLDIER, "csbname_b", "sid", sid).asString();
}

void Soldier::init() {
    upgradeTable(db_, TABLE_SOLDIER);
}

}  // namespace data
