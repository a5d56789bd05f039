#include "data/Fragment.h"

#include <string>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"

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
    if (num < 0 || !judgeGidOrnot(gid)) {
        return false;
    }
    return db_->query("UPDATE `user_general_fragment` SET `num` = " + std::to_string(num) +
                      " WHERE `gid` = " + std::to_string(gid));
}

bool Fragment::GeneralFragmentNumPlus(int gid, int delta) {
    return setGeneralFragmentNum(gid, getFragmentNumByGid(gid) + delta);
}

bool Fragment::judgeGidOrnot(int gid) {
    return db_->getOne("SELECT COUNT(*) FROM `user_general_fragment` WHERE `gid` = " +
                       std::to_string(gid))
               .asInt() > 0;
}

bool Fragment::insertFragment(int gid, int delta) {
    if (judgeGidOrnot(gid)) {
        return GeneralFragmentNumPlus(gid, delta);
    }
    return delta >= 0 && db_->query("INSERT INTO `user_general_fragment` (`gid`, `num`) VALUES (" +
                                    std::to_string(gid) + ", " + std::to_string(delta) + ")");
}

}  // namespace data
