/*
 * Records what the player has claimed of the offers, tells when a new day has begun for claims and
 * wins, and draws slot-machine symbols from threshold rows. Offer state is read and written in the
 * player's row through playerValue and setPlayerValue. The two paying claims first flip a taken
 * flag from 0 to 1 and then pay inside the same transaction, so a failed payment also reopens the
 * claim. A slot draw loads a row by id, picks one of nine symbols and returns its picture text.
 */
#include "data/Huodong.h"

#include <algorithm>
#include <iterator>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/Random.h"
#include "core/SqlQuote.h"
#include "data/General.h"
#include "data/Shared.h"
#include "data/User.h"

namespace data {

const char* const Huodong::TABLE_SHOUCHONGJIANGLI = "shouchongjiangli";
const char* const Huodong::TABLE_XINSHOULIBAO = "xinshoulibao";
const char* const Huodong::TABLE_CHONGZHIFULI = "chongzhifuli";
const char* const Huodong::TABLE_SLOTMACHINE_NORMAL = "slotmachine_normal";
const char* const Huodong::TABLE_SLOTMACHINE_HARD = "slotmachine_hard";
const char* const Huodong::TABLE_BATTLE_FIRST = "user_battle_first";

namespace {

// The position is the symbol number: entry i is the upper bound for the picture in photoColumn(i),
// so reordering the names changes which picture a draw yields. Names here end in 1 to 3, while
// symbols count from 0.
const char* const kNormalThresholds[9] = {"fragment_gid1", "fragment_gid2", "fragment_gid3",
                                          "goldbox1",      "goldbox2",      "goldbox3",
                                          "goldincome1",   "goldincome2",   "goldincome3"};
// Symbols 3 to 5 are the generalgid entries here, which is why setHardGeneralGid1 to 3 write
// pictures 3, 4 and 5.
const char* const kHardThresholds[9] = {
    "fragment_chariotid1", "fragment_chariotid2", "fragment_chariotid3",
    "generalgid1",         "generalgid2",         "generalgid3",
    "goldincome1",         "goldincome2",         "goldincome3"};

// Every column of slotmachine_normal: the only names getSlotMachineNormalName puts into SQL.
const char* const kNormalColumns[] = {
    "id",          "gid0",          "gid1",          "gid2",          "gid_0_photo", "gid_1_photo",
    "gid_2_photo", "gid_3_photo",   "gid_4_photo",   "gid_5_photo",   "gid_6_photo", "gid_7_photo",
    "gid_8_photo", "fragment_gid1", "fragment_gid2", "fragment_gid3", "goldbox1",    "goldbox2",
    "goldbox3",    "goldincome1",   "goldincome2",   "goldincome3",   "gid_3_coe",   "gid_4_coe",
    "gid_5_coe",   "gid_6_coe",     "gid_7_coe",     "gid_8_coe",     "gid_3_name",  "gid_4_name",
    "gid_5_name",  "gid_6_name",    "gid_7_name",    "gid_8_name"};

std::string photoColumn(int symbol) {
    return "gid_" + std::to_string(symbol) + "_photo";
}

// The date part (eight digits) of a date or date-time text.
std::string datePart(const std::string& text) {
    return text.substr(0, 8);
}

}  // namespace

Huodong::Huodong() : db_(DBConnector::getInstance()->open("", false, false)) {}

void Huodong::setShouChongYuanbaoRev(int value) {
    setPlayerValue(db_, TABLE_SHOUCHONGJIANGLI, "yuanbaorevornot", std::to_string(value));
}

int Huodong::getShouChongYuanbaoRevOrnot() {
    return playerValue(db_, TABLE_SHOUCHONGJIANGLI, "yuanbaorevornot").asInt();
}

void Huodong::setShouChongJinbiRev(int value) {
    setPlayerValue(db_, TABLE_SHOUCHONGJIANGLI, "jinbirevornot", std::to_string(value));
}

int Huodong::getShouChongJinbiRevOrnot() {
    return playerValue(db_, TABLE_SHOUCHONGJIANGLI, "jinbirevornot").asInt();
}

int Huodong::getXinshouGid() {
    return playerValue(db_, TABLE_XINSHOULIBAO, "gid").asInt();
}

int Huodong::takeChongZhiFuli(int tier, const std::string& now) {
    int credited = 0;
    const bool taken = db_->transaction([&] {
        // Every tier other than 1 picks the tier 2 flag at this point; the check after the update
        // turns away tiers other than 1 and 2, and returning false undoes the write.
        const char* flag = tier == 1 ? "fuli1isrev" : "fuli2isrev";
        db_->query(std::string("UPDATE `") + TABLE_CHONGZHIFULI + "` SET `" + flag + "` = 1" +
                   ofPlayer() + " AND `" + flag + "` = 0");
        // The flag test sits in the UPDATE, so a second claim changes no row and ends here.
        // changes() has to be read before the further writes below, which would replace its value.
        if (db_->changes() != 1 || (tier != 1 && tier != 2)) {
            return false;
        }
        credited = tier == 1 ? getChongZhiFulili1() : getChongZhiFulili2();
        // With fuli1 at 60 and fuli2 at 180, tier 2 taken first credits 240 and closes tier 1;
        // once tier 1 has been taken, tier 2 credits 180.
        if (tier == 2 && getChongZhiFuli1RevOrnot() == 0) {
            credited += getChongZhiFulili1();
            setChongZhiFuli1Rev(1);
        }
        // Each claim stamps the time, so a tier taken alone stays taken for the rest of the day.
        setChongZhiFuliTime(now);
        return credited >= 0 && User::getInstance()->yuanbaoPlus(credited);
    });
    return taken ? credited : 0;
}

bool Huodong::takeXinshouLibao() {
    return db_->transaction([&] {
        db_->query(std::string("UPDATE `") + TABLE_XINSHOULIBAO + "` SET `revornot` = 1" +
                   ofPlayer() + " AND `revornot` = 0");
        const int coin = getXinshouCoin();
        // Evaluated left to right: the general is added only when the flag was flipped just now,
        // and a failed gold payment returns false, which takes back both flag and general. The
        // coin read above is a SELECT, which leaves SQLite's change count as the UPDATE set it.
        return db_->changes() == 1 && coin >= 0 &&
               General::getInstance()->UserGeneralPlus(getXinshouGid()) != 0 &&
               User::getInstance()->goldPlus(coin);
    });
}

int Huodong::getXinshouCoin() {
    return playerValue(db_, TABLE_XINSHOULIBAO, "coin").asInt();
}

void Huodong::setXinShouRev(int value) {
    setPlayerValue(db_, TABLE_XINSHOULIBAO, "revornot", std::to_string(value));
}

int Huodong::getXinShouRevOrnot() {
    return playerValue(db_, TABLE_XINSHOULIBAO, "revornot").asInt();
}

int Huodong::getChongZhiFulili1() {
    return playerValue(db_, TABLE_CHONGZHIFULI, "fuli1").asInt();
}

int Huodong::getChongZhiFulili2() {
    return playerValue(db_, TABLE_CHONGZHIFULI, "fuli2").asInt();
}

void Huodong::setChongZhiFuli1Rev(int value) {
    setPlayerValue(db_, TABLE_CHONGZHIFULI, "fuli1isrev", std::to_string(value));
}

int Huodong::getChongZhiFuli1RevOrnot() {
    return playerValue(db_, TABLE_CHONGZHIFULI, "fuli1isrev").asInt();
}

void Huodong::setChongZhiFuli2Rev(int value) {
    setPlayerValue(db_, TABLE_CHONGZHIFULI, "fuli2isrev", std::to_string(value));
}

int Huodong::getChongZhiFuli2RevOrnot() {
    return playerValue(db_, TABLE_CHONGZHIFULI, "fuli2isrev").asInt();
}

void Huodong::setChongZhiFuliTime(const std::string& time) {
    // setPlayerValue takes its value as SQL text, so a string has to arrive quoted, while the
    // numeric setters pass bare digits.
    setPlayerValue(db_, TABLE_CHONGZHIFULI, "time", custom::sqlQuote(time));
}

std::string Huodong::getChongZhiFuliTime() {
    return playerValue(db_, TABLE_CHONGZHIFULI, "time").asString();
}

bool Huodong::resetChongZhiFuliOnNewDay(const std::string& now) {
    // Eight-digit dates sort as text in calendar order. A claim just before midnight and a call
    // just after it fall on different days, although only minutes apart.
    if (datePart(now) <= datePart(getChongZhiFuliTime())) {
        return false;
    }
    // The claim time is not touched, so later calls on the same day clear the flags again and
    // return true until a claim stamps the new date.
    setChongZhiFuli1Rev(0);
    setChongZhiFuli2Rev(0);
    return true;
}

engine::Variant Huodong::getAlldata() {
    return db_->getRow(std::string("SELECT `isfirst`, `time` FROM `") + TABLE_BATTLE_FIRST +
                       "` LIMIT 1");
}

void Huodong::setTime(const std::string& date) {
    db_->query(std::string("UPDATE `") + TABLE_BATTLE_FIRST +
               "` SET `time` = " + custom::sqlQuote(date));
}

void Huodong::setIsfirst(int value) {
    db_->query(std::string("UPDATE `") + TABLE_BATTLE_FIRST +
               "` SET `isfirst` = " + std::to_string(value));
}

bool Huodong::isFirstWinOfDay(const std::string& today) {
    const engine::Variant row = getAlldata();
    // Strictly later, so a further win on the stored date gives false; this depends on setTime
    // having stored the day of the first one.
    return today > cellOf(row.asVariantMap(), "time").asString();
}

engine::Variant Huodong::rowById(const char* table, int id) {
    return db_->getRow(std::string("SELECT * FROM `") + table +
                       "` WHERE `id` = " + std::to_string(id));
}

engine::Variant Huodong::getSlotMachineNormalValue(int id) {
    return rowById(TABLE_SLOTMACHINE_NORMAL, id);
}

engine::Variant Huodong::getSlotMachineHardValue(int id) {
    return rowById(TABLE_SLOTMACHINE_HARD, id);
}

// symbol counts from 0 and names both columns: 2 writes `gid2` and `gid_2_photo`. One statement
// changes the gid and its picture together, so they cannot part halfway.
void Huodong::setNormalSymbolGeneral(int symbol, int gid, const std::string& photo, int id) {
    db_->query(std::string("UPDATE `") + TABLE_SLOTMACHINE_NORMAL + "` SET `gid" +
               std::to_string(symbol) + "` = " + std::to_string(gid) + ", `" + photoColumn(symbol) +
               "` = " + custom::sqlQuote(photo) + " WHERE `id` = " + std::to_string(id));
}

void Huodong::setNormalFragmentGid1(int gid, const std::string& photo, int id) {
    setNormalSymbolGeneral(0, gid, photo, id);
}

void Huodong::setNormalFragmentGid2(int gid, const std::string& photo, int id) {
    setNormalSymbolGeneral(1, gid, photo, id);
}

void Huodong::setNormalFragmentGid3(int gid, const std::string& photo, int id) {
    setNormalSymbolGeneral(2, gid, photo, id);
}

void Huodong::setHardPhoto(int symbol, const std::string& photo, int id) {
    db_->query(std::string("UPDATE `") + TABLE_SLOTMACHINE_HARD + "` SET `" + photoColumn(symbol) +
               "` = " + custom::sqlQuote(photo) + " WHERE `id` = " + std::to_string(id));
}

void Huodong::setHardGeneralGid1(const std::string& photo, int id) {
    setHardPhoto(3, photo, id);
}

void Huodong::setHardGeneralGid2(const std::string& photo, int id) {
    setHardPhoto(4, photo, id);
}

void Huodong::setHardGeneralGid3(const std::string& photo, int id) {
    setHardPhoto(5, photo, id);
}

std::string Huodong::drawSymbol(const engine::VariantMap& row, const char* const thresholds[9]) {
    const long r = custom::Random::below(100);
    for (int symbol = 0; symbol < 9; ++symbol) {
        // Thresholds are cumulative and inclusive: with 10 and 25 as the first two, a draw of 10
        // gives symbol 0 and draws of 11 to 25 give symbol 1. The first bound that fits wins, so a
        // bound lower than an earlier one makes its symbol unreachable.
        if (r <= cellOf(row, thresholds[symbol]).asInt()) {
            return cellOf(row, photoColumn(symbol).c_str()).asString();
        }
    }
    return std::string();
}

std::string Huodong::getSlotMachineNormalRandomValue(int id) {
    return drawSymbol(getSlotMachineNormalValue(id).asVariantMap(), kNormalThresholds);
}

std::string Huodong::getSlotMachineHardRandomValue(int id) {
    return drawSymbol(getSlotMachineHardValue(id).asVariantMap(), kHardThresholds);
}

std::string Huodong::getSlotMachineNormalName(int row, const std::string& name) {
    // A column name cannot be passed as a quoted value, so only names from the fixed list reach
    // the statement. The comparison is by text, because name is a std::string.
    if (std::find(std::begin(kNormalColumns), std::end(kNormalColumns), name) ==
        std::end(kNormalColumns)) {
        return std::string();
    }
    return db_
        ->getOne("SELECT `" + name + "` FROM `" + TABLE_SLOTMACHINE_NORMAL +
                 "` WHERE `id` = " + std::to_string(row))
        .asString();
}

void Huodong::initHuodong() {
    if (!db_->exist(TABLE_XINSHOULIBAO)) {
        upgradeTable(db_, TABLE_XINSHOULIBAO);
    }
}

}  // namespace data
