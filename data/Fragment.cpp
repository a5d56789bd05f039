/*
 * Stores fragment counts in one table keyed by gid alone. Changes to an existing row go through
 * update, which reports success only when one row was written, and insertFragment builds on that
 * to create a row on first gain.
 */
#include "data/Fragment.h"

#include <limits>
#include <string>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/Table.h"

namespace data {

const char* const Fragment::TABLE_USER_GENERAL_FRAGMENT = "user_general_fragment";

Fragment::Fragment() : db_(DBConnector::getInstance()->open("", false, false)) {}

int Fragment::getFragmentNumByGid(int gid) {
    return db_
        ->getOne("SELECT `num` FROM `user_general_fragment` WHERE `gid` = " + std::to_string(gid) +
                 " LIMIT 1")
        .asInt();
}

engine::VariantVector Fragment::getAllGeneralFragmentNum() {
    return db_->getAll("SELECT `gid`, `num` FROM `user_general_fragment` ORDER BY `gid` DESC")
        .asVariantVector();
}

bool Fragment::setGeneralFragmentNum(int gid, int num) {
    return num >= 0 && update("`num` = " + std::to_string(num), gid);
}

bool Fragment::GeneralFragmentNumPlus(int gid, int delta) {
    // The arithmetic and the refusal happen in the one statement, on the stored count.
    const std::string d = std::to_string(delta);
    // With 5 stored, a delta of -5 leaves 0 and is written; -6 would give -1, so the condition
    // matches no row and the change is refused. SQLite adds in 64 bits, so a sum above INT_MAX is
    // compared correctly, not wrapped.
    return update(
        "`num` = `num` + " + d, gid,
        " AND `num` + " + d + " BETWEEN 0 AND " + std::to_string(std::numeric_limits<int>::max()));
}

// `condition` is appended right after the gid test, so it must begin with " AND" or be empty.
bool Fragment::update(const std::string& assignment, int gid, const std::string& condition) {
    return db_->query("UPDATE `user_general_fragment` SET " + assignment +
                      " WHERE `gid` = " + std::to_string(gid) + condition) &&
           db_->changes() == 1;
}

bool Fragment::judgeGidOrnot(int gid) {
    return db_->getOne("SELECT COUNT(*) FROM `user_general_fragment` WHERE `gid` = " +
                       std::to_string(gid))
               .asInt() > 0;
}

// A failed update means either no row or a refused change, and judgeGidOrnot tells them apart: if
// the row exists the refusal stands. Otherwise the delta becomes the first count, so a negative
// one is refused.
bool Fragment::insertFragment(int gid, int delta) {
    if (GeneralFragmentNumPlus(gid, delta)) {
        return true;
    }
    return delta >= 0 && !judgeGidOrnot(gid) &&
           db_->query("INSERT INTO `user_general_fragment` (`gid`, `num`) VALUES (" +
                      std::to_string(gid) + ", " + std::to_string(delta) + ")");
}

void Fragment::initGeneralFragment() {
    if (!db_->exist(TABLE_USER_GENERAL_FRAGMENT)) {
        db_->upgrade(TABLE_USER_GENERAL_FRAGMENT,
                     Table::getInstance()->getTableByName(TABLE_USER_GENERAL_FRAGMENT));
    }
}

}  // namespace data
