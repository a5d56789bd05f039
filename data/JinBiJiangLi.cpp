/*
 * Looks up rows and single values of the two gold-chest tables by id, asking the database on each
 * call and writing nothing.
 */
#include "data/JinBiJiangLi.h"

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "data/Shared.h"

namespace data {

const char* const JinBiJiangLi::TABLE_JINBIJIANGLI = "huodong_jinbijiangli";
const char* const JinBiJiangLi::TABLE_JINBIJIANGLI2 = "huodong_jinbijiangli2";

JinBiJiangLi::JinBiJiangLi() : db_(DBConnector::getInstance()->open("", false, false)) {}

engine::VariantMap JinBiJiangLi::getPrizeById(int id) {
    return rowWhere(db_, TABLE_JINBIJIANGLI, "id", id);
}

engine::VariantMap JinBiJiangLi::getRMBById(int id) {
    return rowWhere(db_, TABLE_JINBIJIANGLI2, "id", id);
}

// Reads the second table, as getRMBById does, not the one behind getPrizeById.
int JinBiJiangLi::getNumById(int id) {
    return valueWhere(db_, TABLE_JINBIJIANGLI2, "num", "id", id).asInt();
}

}  // namespace data
