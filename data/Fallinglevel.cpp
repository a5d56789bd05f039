/*
 * Answers where a general's fragments drop, from one table queried by gid at each call. List
 * getters return the matching rows, and the stage and round getters read a single cell through
 * firstOf.
 */
#include "data/Fallinglevel.h"

#include <string>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "data/Shared.h"

namespace data {

const char* const Fallinglevel::TABLE_GENERALFRAGMENT_FALLING = "generalfragment_falling";

Fallinglevel::Fallinglevel() : db_(DBConnector::getInstance()->open("", false, false)) {}

engine::VariantVector Fallinglevel::getFragmentFallinglevelByGid(int gid) {
    return rowsWhere(db_, TABLE_GENERALFRAGMENT_FALLING, {{"gid", gid}});
}

engine::VariantVector Fallinglevel::getBarrierByGid(int gid) {
    engine::VariantVector barriers;
    for (const engine::Variant& row : getFragmentFallinglevelByGid(gid)) {
        // Builds a new map for each row, so {gid, barrier, stage} shrinks to {barrier} while order
        // and duplicates stay.
        barriers.push_back(engine::VariantMap{{"barrier", cellOf(row.asVariantMap(), "barrier")}});
    }
    return barriers;
}

int Fallinglevel::firstOf(const char* column, int gid) {
    return valueWhere(db_, TABLE_GENERALFRAGMENT_FALLING, column, "gid", gid).asInt();
}

int Fallinglevel::getFragmentStageByGid(int gid) {
    return firstOf("stage", gid);
}

int Fallinglevel::getFragmentRoundByGid(int gid) {
    return firstOf("round", gid);
}

void Fallinglevel::initGeneralFragment() {
    // An existing table is not upgraded, so its rows stay as they were first seeded.
    if (!db_->exist(TABLE_GENERALFRAGMENT_FALLING)) {
        upgradeTable(db_, TABLE_GENERALFRAGMENT_FALLING);
    }
}

}  // namespace data
