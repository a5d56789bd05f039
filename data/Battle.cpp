/*
 * Reads stage data from the battle tables and turns it into generals, soldier groups and settings.
 * getBattleByID loads a row into current_, and getLevelGeneralById computes from that row, so the
 * first must be called before the second. The two getNewBattle methods stand apart from this: they
 * read their own row on each call and split its text columns into nested lists. The settings are
 * read and written directly in their table.
 */
#include "data/Battle.h"

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "data/General.h"
#include "data/Level.h"
#include "data/NumericalHelp.h"
#include "data/Shared.h"
#include "data/Soldier.h"

namespace data {

namespace {

// These bound the loops over the numbered columns: type1 to type6 in the battle_new tables of both
// difficulties, type1 to type12 in battle_new3.
constexpr int GROUP_COLUMNS = 6;
constexpr int GROUP3_COLUMNS = 12;

// The stage table of a difficulty; null for any other difficulty.
const char* tableOf(int difficulty, const char* normal, const char* hard) {
    if (difficulty == 0) {
        return normal;
    }
    return difficulty == 1 ? hard : nullptr;
}

std::string column(int k, const char* suffix) {
    // For k = 2 and "_level" this gives "g2_level".
    return "g" + std::to_string(k) + suffix;
}

// The pieces of `text` each ended by `separator`; the rest after the last one is dropped.
std::vector<std::string> endedBy(const std::string& text, char separator) {
    // With '/' as separator, "1/2/3" gives "1" and "2", since no separator ends the "3"; "//"
    // gives two empty pieces.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t end = text.find(separator); end != std::string::npos;
         end = text.find(separator, start)) {
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

const char* const Battle::TABLE_BATTLE_NORMAL = "battle_normal";
const char* const Battle::TABLE_BATTLE_HARD = "battle_hard";
const char* const Battle::TABLE_BATTLE_NEW_NORMAL = "battle_new_normal";
const char* const Battle::TABLE_BATTLE_NEW_HARD = "battle_new_hard";
const char* const Battle::TABLE_BATTLE_NEW3 = "battle_new3";
const char* const Battle::TABLE_BATTLE_SETTING = "battle_setting";
const char* const Battle::TABLE_BATTLE_NORMAL_DATA = "battle_normal_data";
const char* const Battle::TABLE_BATTLE_HARD_DATA = "battle_hard_data";
const char* const Battle::TABLE_USER_BARRIER = Level::TABLE_USER_BARRIER;

Battle::Battle() : db_(DBConnector::getInstance()->open("", false, false)) {}

void Battle::getBattleByID(int stageId, int difficulty) {
    const char* table = tableOf(difficulty, TABLE_BATTLE_NORMAL, TABLE_BATTLE_HARD);
    // Cleared before the table is checked, so an unknown difficulty leaves an empty row and not
    // the previous stage's.
    current_.clear();
    if (table) {
        current_ = rowWhere(db_, table, "id", stageId);
    }
}

engine::VariantMap Battle::getLevelGeneralById(int k) {
    // A copy, so looking up a column that is absent cannot change current_.
    engine::VariantMap row = current_;
    auto value = [&](const char* suffix) { return row[column(k, suffix)]; };
    const int gid = value("_id").asInt();
    const int level = value("_level").asInt();
    // The percent columns scale the computed values: 150 becomes 1.5, so a blood value of 200 ends
    // as 300. The products stay floats and are not rounded.
    const float bp = value("_blood_percent").asFloat() / 100;
    const float ap = value("_attack_percent").asFloat() / 100;
    const float dp = value("_defence_percent").asFloat() / 100;
    const int hp = NumericalHelp::generalAttributeCaculate(gid, level, NumericalHelp::BLOOD);
    const int atk = NumericalHelp::generalAttributeCaculate(gid, level, NumericalHelp::ATTACK);
    const int def = NumericalHelp::generalAttributeCaculate(gid, level, NumericalHelp::DEFENSE);

    engine::VariantMap general;
    general["blood"] = static_cast<float>(hp) * bp;
    general["attack"] = static_cast<float>(atk) * ap;
    general["defense"] = static_cast<float>(def) * dp;
    general["photoname"] = General::getInstance()->getGeneralByGID(gid)["photoname"].asString();
    general["gid"] = gid;
    return general;
}

// Returns the soldier ids followed by two totals, cd and then food, so the list is two longer than
// the number of ids. Repeated ids count each time: if soldier 3 has cd 2 and food 1, and soldier 7
// has cd 5 and food 4, "3/3/7/" gives "3", "3", "7", 9, 6. An empty text gives just 0, 0.
engine::VariantVector Battle::parseGroup(const std::string& text) {
    engine::VariantVector group;
    int cd = 0;
    int food = 0;
    for (const std::string& id : endedBy(text, '/')) {
        // An empty piece ("//", a lone "/") names no soldier; spawning it would send a unit
        // without a row.
        if (id.empty()) {
            continue;
        }
        // The id stays text in the result; it is turned into a number only for the lookup.
        group.emplace_back(id);
        engine::VariantMap soldier =
            Soldier::getInstance()->getSoldierByID(engine::Variant(id).asInt());
        cd += soldier["cd"].asInt();
        food += soldier["food"].asInt();
    }
    group.emplace_back(cd);
    group.emplace_back(food);
    return group;
}

engine::VariantVector Battle::getNewBattleByID(int stageId) {
    const char* table = tableOf(Level::getInstance()->getDifficulty(), TABLE_BATTLE_NEW_NORMAL,
                                TABLE_BATTLE_NEW_HARD);
    engine::VariantMap row;
    if (table) {
        row = rowWhere(db_, table, "lid", stageId);
    }
    engine::VariantVector groups;
    // Runs for all six columns even when no row was read, so the group of type1 is at index 0 and
    // that of type6 at index 5.
    for (int i = 1; i <= GROUP_COLUMNS; ++i) {
        groups.emplace_back(parseGroup(row["type" + std::to_string(i)].asString()));
    }
    return groups;
}

// Cuts each column twice, first into groups ended by '/', then into items ended by '+': "1+2+/3+/"
// gives the groups "1", "2" and "3". The difficulty plays no part here, and unlike parseGroup this
// adds no totals and keeps empty pieces.
engine::VariantVector Battle::getNewBattle3ByID(int stageId) {
    engine::VariantMap row = rowWhere(db_, TABLE_BATTLE_NEW3, "lid", stageId);
    engine::VariantVector columns;
    for (int i = 1; i <= GROUP3_COLUMNS; ++i) {
        engine::VariantVector groups;
        for (const std::string& group : endedBy(row["type" + std::to_string(i)].asString(), '/')) {
            engine::VariantVector items;
            for (const std::string& item : endedBy(group, '+')) {
                items.emplace_back(item);
            }
            groups.emplace_back(std::move(items));
        }
        columns.emplace_back(std::move(groups));
    }
    return columns;
}

// The column name goes into the SQL text as it is, so pass fixed names, as the getters below do.
int Battle::settingOf(const char* column) {
    return db_
        ->getOne(std::string("SELECT `") + column + "` FROM `" + TABLE_BATTLE_SETTING + "` LIMIT 1")
        .asInt();
}

void Battle::setSetting(const char* column, int v) {
    // There is no WHERE clause, so the value is written to every row of the table, and settingOf
    // finds it whichever row its LIMIT 1 picks.
    db_->query(std::string("UPDATE `") + TABLE_BATTLE_SETTING + "` SET `" + column +
               "` = " + std::to_string(v));
}

int Battle::getJiaSu() {
    return settingOf("jiasu");
}
int Battle::getZiDong() {
    return settingOf("zidong");
}
void Battle::setJiaSu(int v) {
    setSetting("jiasu", v);
}
void Battle::setZiDong(int v) {
    setSetting("zidong", v);
}

void Battle::init() {
    // These are the two tables that getBattleByID chooses between.
    for (const char* table : {TABLE_BATTLE_NORMAL, TABLE_BATTLE_HARD}) {
        upgradeTable(db_, table);
    }
}

}  // namespace data
