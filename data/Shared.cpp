#include "data/Shared.h"

#include "core/DBSqlite.h"
#include "core/Table.h"
#include "data/User.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"

namespace data {

std::string ofPlayer() {
    return " WHERE `uid` = " + std::to_string(PLAYER_UID);
}

engine::Variant playerValue(DBSqlite* db, const char* table, const char* column) {
    return db->getOne(std::string("SELECT `") + column + "` FROM `" + table + "`" + ofPlayer());
}

bool setPlayerValue(DBSqlite* db, const char* table, const char* column,
                    const std::string& sqlValue) {
    return db->query(std::string("UPDATE `") + table + "` SET `" + column + "` = " + sqlValue +
                     ofPlayer());
}

namespace {

std::string firstWhere(const char* table, const char* keyColumn, int key) {
    return std::string(" FROM `") + table + "` WHERE `" + keyColumn + "` = " + std::to_string(key) +
           " ORDER BY `rowid` LIMIT 1";
}

}  // namespace

engine::VariantMap rowWhere(DBSqlite* db, const char* table, const char* keyColumn, int key) {
    return db->getRow("SELECT *" + firstWhere(table, keyColumn, key)).asVariantMap();
}

engine::Variant valueWhere(DBSqlite* db, const char* table, const char* column,
                           const char* keyColumn, int key) {
    return db->getOne(std::string("SELECT `") + column + "`" + firstWhere(table, keyColumn, key));
}

void announce(const char* name, void* payload) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

void upgradeTable(DBSqlite* db, const char* table) {
    Table* tables = Table::getInstance();
    db->upgrade(table, tables->getTableByName(table), tables->getCSVByName(table));
}

std::string gradeAttributes(int grade, int type) {
    return "grade," + std::to_string(grade) + "|type," + std::to_string(type);
}

bool changeGold(int d) {
    User* user = User::getInstance();
    const int before = user->getGold();
    user->goldPlus(d);
    return user->getGold() == before + d;
}

bool changeYuanbao(int d) {
    User* user = User::getInstance();
    const int before = user->getYuanbao();
    user->yuanbaoPlus(d);
    return user->getYuanbao() == before + d;
}

}  // namespace data
