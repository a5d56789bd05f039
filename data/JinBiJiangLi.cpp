#include "data/JinBiJiangLi.h"

#include <string>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"

namespace data {

const char* const JinBiJiangLi::TABLE_JINBIJIANGLI = "huodong_jinbijiangli";
const char* const JinBiJiangLi::TABLE_JINBIJIANGLI2 = "huodong_jinbijiangli2";

JinBiJiangLi::JinBiJiangLi() : db_(DBConnector::getInstance()->open("", false, false)) {}

engine::VariantMap JinBiJiangLi::rowById(const char* table, int id) {
    return db_
        ->getRow(std::string("SELECT * FROM `") + table + "` WHERE `id` = " + std::to_string(id))
        .asVariantMap();
}

engine::VariantMap JinBiJiangLi::getPrizeById(int id) {
    return rowById(TABLE_JINBIJIANGLI, id);
}

engine::VariantMap JinBiJiangLi::getRMBById(int id) {
    return rowById(TABLE_JINBIJIANGLI2, id);
}

int JinBiJiangLi::getNumById(int id) {
    return db_
        ->getOne(std::string("SELECT `num` FROM `") + TABLE_JINBIJIANGLI2 +
                 "` WHERE `id` = " + std::to_string(id))
        .asInt();
}

}  // namespace data
