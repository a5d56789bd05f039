/*
 * Looks up general coefficients by quality, querying the table at each call and keeping nothing.
 * The single-column getters share readInt.
 */
#include "data/Coefficient.h"

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "data/Shared.h"

namespace data {

const char* const Coefficient::TABLE_GENERAL_COEFFICIENT = "generalcoefficient";

Coefficient::Coefficient() : db_(DBConnector::getInstance()->open("", false, false)) {}

engine::VariantMap Coefficient::getCoeDataByQuality(int quality) {
    return rowWhere(db_, TABLE_GENERAL_COEFFICIENT, "quality", quality);
}

// A stored 1.8 comes back as 1; code that needs the fraction has to take the row from
// getCoeDataByQuality.
int Coefficient::readInt(const char* column, int quality) {
    return valueWhere(db_, TABLE_GENERAL_COEFFICIENT, column, "quality", quality).asInt();
}

int Coefficient::getSkillCDTByquality(int quality) {
    return readInt("cdt", quality);
}

int Coefficient::getBloodcoeByQuality(int quality) {
    return readInt("bloodcoe", quality);
}

int Coefficient::getAttackcoeByQuality(int quality) {
    return readInt("attackcoe", quality);
}

// Seeds the table only when it is missing, so an existing one keeps its rows.
void Coefficient::initGeneralFragment() {
    if (db_->exist(TABLE_GENERAL_COEFFICIENT)) {
        return;
    }
    upgradeTable(db_, TABLE_GENERAL_COEFFICIENT);
}

}  // namespace data
