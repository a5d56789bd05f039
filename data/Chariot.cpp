/*
 * Serves chariot data by joining the player's rows to the catalogue and to per-quality stats, and
 * writes level, quality and selection changes back as SQL. Reads build on chariotData, which keeps
 * found stats in memory. Level changes end in writeLevel and quality changes in writeQuality, and
 * both succeed only when exactly one row was updated. writeLevel announces its own success, while
 * writeQuality leaves that to its callers. The buying methods check level or quality first, then
 * run payment and write together so that a failed step stops the change.
 */
#include "data/Chariot.h"

#include <string>
#include <utility>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/Goods.h"
#include "data/Mission.h"
#include "data/ServerReply.h"
#include "data/Shared.h"
#include "data/User.h"
#include "sdk/MobClickCpp.h"

namespace data {

namespace {

std::string ofUser(const std::string& table) {
    return "FROM `" + table + "`" + ofPlayer();
}

// Starts with AND, so it can only follow a WHERE condition such as the one ofUser() or ofPlayer()
// has already put into the statement.
std::string ofChariot(int cid) {
    return " AND `cid` = " + std::to_string(cid);
}

}  // namespace

const char* const Chariot::TABLE_CHARIOT = "chariot";
const char* const Chariot::TABLE_CHARIOT_DATA = "chariot_data";
const char* const Chariot::TABLE_USER_CHARIOT = "user_chariot";
const char* const Chariot::TABLE_USER_SELECTEDCHARIOTID = "user_selectedchariotid";
const char* const Chariot::TABLE_USER_CHARIOTBUYORNOT = "user_chariotbuyornot";
const char* const Chariot::TABLE_USER_UPDEVECHARIOTID = "user_updevechariotid";

Chariot::Chariot() : db_(DBConnector::getInstance()->open("", false, false)) {}

engine::VariantMap Chariot::getChariotByCid(int cid) {
    return rowWhere(db_, TABLE_CHARIOT, "cid", cid);
}

engine::VariantMap Chariot::getChariotByCidAndQuality(int cid, int quality) {
    return chariotData(cid, quality, nullptr);
}

// The key for cid 3 at quality 2 is "3-2"; the dash keeps cid 1 quality 12 apart from cid 11
// quality 2. A kept entry is returned with the catalogue row it was first built with, so a
// `catalogue` passed in later has no effect on it.
engine::VariantMap Chariot::chariotData(int cid, int quality, const engine::VariantMap* catalogue) {
    const std::string key = std::to_string(cid) + "-" + std::to_string(quality);
    const engine::Variant kept = getMem(key);
    if (!kept.isNull()) {
        return kept.asVariantMap();
    }
    engine::VariantMap row =
        rowWhere(db_, TABLE_CHARIOT_DATA, {{"cid", cid}, {"quality", quality}});
    // Must be taken before the next line, which adds "chariot" and so makes even a missing row
    // non-empty.
    const bool found = !row.empty();
    row["chariot"] = catalogue != nullptr ? *catalogue : getChariotByCid(cid);
    // A row not found (or not readable) is not kept: the next call looks again.
    if (found) {
        setMem(key, row);
    }
    return row;
}

engine::VariantVector Chariot::getUserChariot() {
    engine::VariantVector rows =
        db_->getAll("SELECT * " + ofUser(TABLE_USER_CHARIOT)).asVariantVector();
    // mapRef() edits each row in place, so the added entries are part of the returned list.
    for (engine::Variant& row : rows) {
        engine::VariantMap& map = row.mapRef();
        const int cid = map["cid"].asInt();
        // Read once here and lent to chariotData, which would otherwise query the same row again.
        // It may be moved into the map only after that call.
        engine::VariantMap catalogue = getChariotByCid(cid);
        map["chariotdata"] = chariotData(cid, map["quality"].asInt(), &catalogue);
        map["chariot"] = std::move(catalogue);
    }
    return rows;
}

int Chariot::getLevelByChid(int cid) {
    return db_->getOne("SELECT `level` " + ofUser(TABLE_USER_CHARIOT) + ofChariot(cid) + " LIMIT 1")
        .asInt();
}

int Chariot::getQualityByChid(int cid) {
    return db_
        ->getOne("SELECT `quality` " + ofUser(TABLE_USER_CHARIOT) + ofChariot(cid) + " LIMIT 1")
        .asInt();
}

bool Chariot::isHaveChariotByCid(int cid) {
    return db_->getOne("SELECT COUNT(*) " + ofUser(TABLE_USER_CHARIOT) + ofChariot(cid)).asInt() >
           0;
}

int Chariot::haveChariotNumber() {
    return db_->getOne("SELECT COUNT(*) " + ofUser(TABLE_USER_CHARIOT)).asInt();
}

bool Chariot::buyChariot(int cid) {
    // A second row of the same chariot would be changed by every later update too.
    if (isHaveChariotByCid(cid)) {
        return false;
    }
    return db_->query("INSERT INTO `user_chariot` (`uid`, `cid`) VALUES (" +
                      std::to_string(PLAYER_UID) + ", " + std::to_string(cid) + ")");
}

// An UPDATE that matches no row still succeeds as a query, so the change count is what tells a
// chariot that is not owned. The report and the event come after that check.
bool Chariot::writeLevel(int cid, int level) {
    if (!db_->query("UPDATE `user_chariot` SET `level` = " + std::to_string(level) + ofPlayer() +
                    ofChariot(cid)) ||
        db_->changes() != 1) {
        return false;
    }
    umeng::MobClickCpp::eventWithAttributesString("chariot_grade",
                                                  gradeAttributes(level, cid).c_str(), 0);
    announce(SET_CHARIOT_UPGRADE);
    return true;
}

// For a chariot not owned the level reads as 0 and the write of level 1 matches no row, so nothing
// is stored or announced.
void Chariot::setChariotUpgrade(int cid) {
    writeLevel(cid, getLevelByChid(cid) + 1);
}

void Chariot::setChariotDirectUpgrade(int cid, int levels) {
    writeLevel(cid, getLevelByChid(cid) + levels);
}

// SQLite counts a matched row as changed even when the value stays the same, so a count of 0 here
// means there is no such row. No range is checked and no event is sent; callers do both.
bool Chariot::writeQuality(int cid, int quality) {
    return db_->query("UPDATE `user_chariot` SET `quality` = " + std::to_string(quality) +
                      ofPlayer() + ofChariot(cid)) &&
           db_->changes() == 1;
}

bool Chariot::setChariotDevelop(int cid) {
    return develop(cid, [] { return true; });
}

// The parts come from the goods whose id equals the present quality: at quality 2 with `lingjian`
// 30, 30 of goods 2 are taken and quality 3 is written. Qualities 1 to 4 can be raised; 0 means
// not owned and 5 is the top.
bool Chariot::develop(int cid, const std::function<bool()>& pay) {
    const int quality = getQualityByChid(cid);
    if (quality < 1 || quality >= MAX_QUALITY) {
        return false;
    }
    const int need = getChariotByCidAndQuality(cid, quality)["lingjian"].asInt();
    // Price and parts leave before the quality rises, and all or none are kept.
    const bool raised = db_->transaction([&] {
        return pay() && Goods::getInstance()->UserGoodsReduce(quality, need) &&
               writeQuality(cid, quality + 1);
    });
    // Announced once the transaction has returned, so a listener that reads the quality finds the
    // final value.
    if (raised) {
        announce(SET_CHARIOT_DEVELOP);
    }
    return raised;
}

bool Chariot::setChariotDirectDevelop(int cid) {
    return setChariotDirectDevelop(cid, 1);
}

// The target may reach MAX_QUALITY but not pass it: quality 3 with n = 2 gives 5 and is written,
// quality 4 with n = 2 is refused. Requiring n of at least 1 keeps this from lowering a quality.
bool Chariot::setChariotDirectDevelop(int cid, int n) {
    const int quality = getQualityByChid(cid);
    if (quality < 1 || n < 1 || quality + n > MAX_QUALITY || !writeQuality(cid, quality + n)) {
        return false;
    }
    announce(SET_CHARIOT_DEVELOP);
    return true;
}

// The cap is checked here because writeLevel accepts whatever level it is given. At level 8 with
// cap 10, two levels are allowed and three refused. When the stats row is missing the cap reads as
// 0, which refuses every purchase.
bool Chariot::buyUpgrade(int cid, int levels, int gold) {
    const int level = getLevelByChid(cid);
    const int cap = getChariotByCidAndQuality(cid, getQualityByChid(cid))["maxlevel"].asInt();
    if (level < 1 || levels < 1 || level + levels > cap) {
        return false;
    }
    // Gold goes first, and && skips the level write when the balance is short.
    return db_->transaction(
        [&] { return User::getInstance()->goldReduce(gold) && writeLevel(cid, level + levels); });
}

bool Chariot::buyDevelop(int cid, int gold) {
    return develop(cid, [gold] { return User::getInstance()->goldReduce(gold); });
}

// The quality write is handed to payYuanbao as the change being paid for, so the event waits for
// that call to report success. No parts are consumed, unlike in develop.
bool Chariot::buyDirectDevelop(int cid, int yuanbao) {
    const int quality = getQualityByChid(cid);
    if (quality < 1 || quality >= MAX_QUALITY ||
        !User::getInstance()->payYuanbao(yuanbao, [&] { return writeQuality(cid, quality + 1); })) {
        return false;
    }
    announce(SET_CHARIOT_DEVELOP);
    return true;
}

void Chariot::writeChariotId(const char* table, int cid) {
    setPlayerValue(db_, table, "chariotid", std::to_string(cid));
}

int Chariot::readChariotId(const char* table) {
    return playerValue(db_, table, "chariotid").asInt();
}

void Chariot::setSelectedChariot(int cid) {
    writeChariotId(TABLE_USER_SELECTEDCHARIOTID, cid);
}

int Chariot::getSelectedChariot() {
    return readChariotId(TABLE_USER_SELECTEDCHARIOTID);
}

bool Chariot::setSelectedChariotBuyOrnot(int cid, int flag) {
    return db_->query("UPDATE `user_chariotbuyornot` SET `buyornot` = " + std::to_string(flag) +
                      ofPlayer() + " AND `chariotid` = " + std::to_string(cid)) &&
           db_->changes() == 1;
}

int Chariot::getSelectedChariotBuyOrnot(int cid) {
    return db_
        ->getOne("SELECT `buyornot` " + ofUser(TABLE_USER_CHARIOTBUYORNOT) +
                 " AND `chariotid` = " + std::to_string(cid) + " LIMIT 1")
        .asInt();
}

void Chariot::setSelectedUpDevChariot(int cid) {
    writeChariotId(TABLE_USER_UPDEVECHARIOTID, cid);
}

int Chariot::getSelectedUpDevChariot() {
    return readChariotId(TABLE_USER_UPDEVECHARIOTID);
}

// Held in memory only, and both values are 0 until this is called. getEnemyChariot looks the stats
// up through the same kept entries as the player's chariots.
void Chariot::setEnemyChariot(int cid, int quality) {
    enemyCid_ = cid;
    enemyQuality_ = quality;
}

engine::VariantMap Chariot::getEnemyChariot() {
    return getChariotByCidAndQuality(enemyCid_, enemyQuality_);
}

void Chariot::init() {
    upgradeTable(db_, TABLE_CHARIOT);
    upgradeTable(db_, TABLE_CHARIOT_DATA);
    // Unlike the catalogue tables above, this one holds the player's progress, so an existing
    // table is left as it is.
    if (!db_->exist(TABLE_USER_CHARIOT)) {
        upgradeTable(db_, TABLE_USER_CHARIOT);
    }
}

namespace {

// A reply whose "data" must hold `member`; announced when it does.
bool announceChange(const std::string& body, const char* action, const char* member,
                    const custom::EventName<>& eventName) {
    ServerReply reply(body, action);
    // A reply without data sends no event, even when it is a valid one and the result is true.
    if (!reply.hasData()) {
        return reply.ok();
    }
    reply.present(reply.data(), member);
    if (reply.ok()) {
        announce(eventName);
    }
    return reply.ok();
}

}  // namespace

bool Chariot::updateUserChariotListCallback(const std::string& body) {
    ServerReply reply(body, "user chariot list");
    if (!reply.hasData()) {
        return reply.ok();
    }
    for (const ServerReply::Value& element : reply.array(reply.root(), "data").GetArray()) {
        const ServerReply::Value& entry = reply.element(element);
        // The texts are read for checking only: a bad field turns reply.ok() false, and the values
        // themselves are dropped.
        for (const char* name : {"level", "chid", "quality", "name"}) {
            reply.text(entry, name);
        }
    }
    // Tested after the whole list, so one bad entry holds back both the mission refresh and the
    // event.
    if (reply.ok()) {
        Mission::getInstance()->refreshData7();
        announce(GETCHARIOTDATA_OVER);
    }
    return reply.ok();
}

bool Chariot::setChariotDevelopCallback(const std::string& body) {
    return announceChange(body, "set chariot develop", "quality", SET_CHARIOT_DEVELOP);
}

bool Chariot::setChariotUpgradeCallback(const std::string& body) {
    return announceChange(body, "set chariot upgrade", "level", SET_CHARIOT_UPGRADE);
}

}  // namespace data
