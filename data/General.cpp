/*
 * Reads the catalogue of generals, keeps the player's owned generals in user_general, and handles
 * level-ups, sales, fragment composing and a random partner offer. Catalogue rows are joined with
 * their related tables in generalRow and kept in memory by gid; ownedRows merges them into the
 * player's rows, and the list methods group or filter what it returns. Trades of gold, fragments
 * and generals run as one transaction that takes the payment or goods before giving anything. An
 * id names an owned row while a gid names a catalogue general, and getGidbyID leads from the first
 * to the second. The callbacks at the end parse server replies and act only on those that pass
 * their checks.
 */
#include "data/General.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "core/ContentTable.h"
#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/Table.h"
#include "data/Coefficient.h"
#include "data/Fallinglevel.h"
#include "data/Fragment.h"
#include "data/FragmentPrice.h"
#include "data/Lineup.h"
#include "data/NumericalHelp.h"
#include "data/ServerReply.h"
#include "data/Shared.h"
#include "data/Skill.h"
#include "data/Soldier.h"
#include "data/User.h"
#include "sdk/MobClickCpp.h"

namespace data {

namespace {

// The lottery draws from the first 40 generals only.
const int LOTTERY_POOL_LAST_GID = 40;
const char* const LINEUP_SLOTS[] = {MAINGENERALID, ASSISTANT1GENERALID, ASSISTANT2GENERALID,
                                    ASSISTANT3GENERALID, ASSISTANT4GENERALID};

}  // namespace

const char* const General::TABLE_GENERAL = "general";
const char* const General::TABLE_GENERAL_TITLE = "generaltitle";
const char* const General::TABLE_USER_GENERAL = "user_general";
const char* const General::TABLE_USER_SELECTEDGENERALID = "user_selectedgeneralid";
const char* const General::TABLE_GENERAL_DATA = "general_data";

General::General() : db_(DBConnector::getInstance()->open("", false, false)) {}

// Catalogue.

engine::VariantMap General::getGeneralByGID(int gid) {
    return generalRow(gid);
}

// Joins a catalogue row with its falling level, skill, coefficients and prices once, then serves
// it from memory under a key such as "general-12". Later changes to those tables do not show while
// the entry is kept.
const engine::VariantMap& General::generalRow(int gid) {
    const std::string key = "general-" + std::to_string(gid);
    if (const engine::Variant* kept = findMem(key)) {
        return kept->asVariantMap();
    }
    engine::VariantMap row = rowWhere(db_, TABLE_GENERAL, "gid", gid);
    // A gid without a row gets the added keys only.
    const int quality = row.count("quality") ? row["quality"].asInt() : 0;
    const int skill = row.count("skillid2") ? row["skillid2"].asInt() : 0;
    row["fallinglevel"] = Fallinglevel::getInstance()->getFragmentFallinglevelByGid(gid);
    row["skill"] = Skill::getInstance()->getSkillDataBySid(skill);
    row["generalcoefficient"] = Coefficient::getInstance()->getCoeDataByQuality(quality);
    row["fragmentprice"] = FragmentPrice::getInstance()->getPriceDataByQuality(quality);
    setMem(key, row);
    // Returns the kept row, not the local one, since a reference to row would dangle after the
    // return.
    return findMem(key)->asVariantMap();
}

engine::VariantMap General::getSoldierByID(int sid) {
    const std::string key = "soldier-" + std::to_string(sid);
    engine::Variant kept = getMem(key);
    if (!kept.isNull()) {
        return std::move(kept.mapRef());
    }
    engine::VariantMap row = Soldier::getInstance()->getSoldierByID(sid);
    setMem(key, row);
    return row;
}

int General::getGeneralQuality(int gid) {
    return getGeneralByGID(gid)["quality"].asInt();
}

int General::getSkillid(int gid) {
    return getGeneralByGID(gid)["skillid2"].asInt();
}

std::string General::getGeneralTitle(int value) {
    // The range with the lowest minvalue among those holding the value.
    const engine::VariantMap* found = nullptr;
    const std::shared_ptr<const ContentTable> titles = db_->content(TABLE_GENERAL_TITLE);
    for (const engine::Variant& row : titles->rows()) {
        const engine::VariantMap& range = row.asVariantMap();
        const int64_t low = cellOf(range, "minvalue").asInt64();
        // Ranges are half open: with 0 to 10 and 10 to 20, the value 10 falls in the second. No
        // match gives an empty title.
        if (low <= value && value < cellOf(range, "maxvalue").asInt64() &&
            (found == nullptr || low < cellOf(*found, "minvalue").asInt64())) {
            found = &range;
        }
    }
    return found == nullptr ? std::string() : cellOf(*found, "title").asString();
}

engine::VariantVector General::getAllGeneralGidByQuality(int quality) {
    engine::VariantVector pool;
    for (const engine::Variant& row : rowsWhere(db_, TABLE_GENERAL, {{"quality", quality}})) {
        const engine::Variant& gid = cellOf(row.asVariantMap(), "gid");
        if (gid.asInt() <= LOTTERY_POOL_LAST_GID) {
            pool.push_back(engine::VariantMap{{"gid", gid}});
        }
    }
    return sortedBy(std::move(pool), "gid");
}

engine::VariantVector General::getGeneralDataBySkillId(int skillid, int gid) {
    engine::VariantVector partners;
    for (engine::Variant& row : rowsWhere(db_, TABLE_GENERAL, {{"skillid2", skillid}})) {
        if (cellOf(row.asVariantMap(), "gid").asInt() != gid) {
            partners.push_back(std::move(row));
        }
    }
    return sortedBy(std::move(partners), "gid");
}

// Owned generals.

int General::UserGeneralPlus(int gid) {
    return UserGeneralPlus(gid, getSoldiertype(gid));
}

// Returns the new row's id, or 0 when the insert failed, which composeUserGeneralFragment takes as
// the sign to fail its transaction. The level is not named in the insert and comes from the
// table's default.
int General::UserGeneralPlus(int gid, int soldier) {
    if (!db_->query("INSERT INTO `user_general` (`uid`, `gid`, `soldier`) VALUES (" +
                    std::to_string(PLAYER_UID) + ", " + std::to_string(gid) + ", " +
                    std::to_string(soldier) + ")")) {
        return 0;
    }
    return db_->insertID();
}

void General::UserGeneralReduce(int id) {
    db_->query("DELETE FROM `user_general` WHERE `id` = " + std::to_string(id));
}

// The column goes into the SQL as it stands, so pass a fixed column name. An id without a row
// yields 0, which getSalePrice, saleGeneral and buyUpgrade rely on to spot a missing general.
int General::ownedColumn(const char* column, int id) {
    return db_
        ->getOne(std::string("SELECT `") + column +
                 "` FROM `user_general` WHERE `id` = " + std::to_string(id) + " LIMIT 1")
        .asInt();
}

int General::getGeneralLevel(int id) {
    return ownedColumn("level", id);
}

// An UPDATE that matches no row still succeeds as a query, so changes() is what tells an unknown
// id apart from a stored level.
bool General::setGeneralLevel(int id, int level) {
    return db_->query("UPDATE `user_general` SET `level` = " + std::to_string(level) +
                      " WHERE `id` = " + std::to_string(id)) &&
           db_->changes() == 1;
}

int General::getSoldierById(int id) {
    return ownedColumn("soldier", id);
}

int General::getGidbyID(int id) {
    return ownedColumn("gid", id);
}

int General::getGeneralNumbyGid(int gid) {
    return db_
        ->getOne("SELECT COUNT(*) FROM `user_general`" + ofPlayer() +
                 " AND `gid` = " + std::to_string(gid))
        .asInt();
}

std::unordered_map<int, int> General::ownedCounts() {
    std::unordered_map<int, int> counts;
    for (const engine::Variant& row :
         db_->getAll("SELECT `gid`, COUNT(*) AS `num` FROM `user_general`" + ofPlayer() +
                     " GROUP BY `gid`")
             .asVariantVector()) {
        const engine::VariantMap& fields = row.asVariantMap();
        counts[cellOf(fields, "gid").asInt()] = cellOf(fields, "num").asInt();
    }
    return counts;
}

int General::samegidGeneralNum(int gid) {
    // The same count as getGeneralNumbyGid; the database counts it.
    return getGeneralNumbyGid(gid);
}

bool General::isHaveGeneralByGid(int gid) {
    return getGeneralNumbyGid(gid) > 0;
}

// slots may be at most 5, the length of LINEUP_SLOTS. The result keeps slot order, and the ids are
// rows of user_general, not gids.
std::vector<int> General::lineupIds(int slots) {
    engine::VariantMap lineup = Lineup::getInstance()->getLineupInfomation();
    std::vector<int> ids;
    for (int k = 0; k < slots; ++k) {
        ids.push_back(lineup[LINEUP_SLOTS[k]].asInt());
    }
    return ids;
}

// A gid of 0 or less lists all the player's generals; firstIds may be empty, which leaves the
// plain order.
engine::VariantVector General::ownedRows(const std::vector<int>& firstIds, int gid) {
    std::string order;
    for (int id : firstIds) {
        // A comparison is 1 or 0 in SQLite, so sorting it descending lifts the matching row: ids 7
        // and 3 put row 7 first and row 3 second, followed by the rest by gid, level and id.
        order += "`id` = " + std::to_string(id) + " DESC, ";
    }
    // Rows tying on every key keep the table's order, which is the id order.
    const std::string where =
        ofPlayer() + (gid > 0 ? " AND `gid` = " + std::to_string(gid) : std::string());
    engine::VariantVector rows = db_->getAll("SELECT * FROM `user_general`" + where + " ORDER BY " +
                                             order + "`gid` DESC, `level` DESC, `id` ASC")
                                     .asVariantVector();
    for (engine::Variant& row : rows) {
        row = enrichOwned(row.asVariantMap());
    }
    return rows;
}

// Merges in layers, later ones winning: catalogue columns, then the owned row's own, then the
// nested general and soldier maps. The owned row must carry gid and soldier.
engine::VariantMap General::enrichOwned(const engine::VariantMap& owned) {
    const engine::VariantMap& general = generalRow(owned.at("gid").asInt());
    engine::VariantMap row;
    for (const auto& [column, value] : general) {
        // These four joined maps stay out of the top level, as they are already inside the nested
        // general.
        if (column != "fallinglevel" && column != "skill" && column != "generalcoefficient" &&
            column != "fragmentprice") {
            row[column] = value;
        }
    }
    for (const auto& [column, value] : owned) {
        row[column] = value;
    }
    row["general"] = general;
    // Replaces the soldier number copied from the owned row with the full soldier row.
    row["soldier"] = getSoldierByID(owned.at("soldier").asInt());
    return row;
}

void General::reportCount(int count) {
    umeng::MobClickCpp::eventWithAttributesString("general_num", "", count);
}

engine::VariantVector General::updateUserGeneralList() {
    engine::VariantVector rows = ownedRows(lineupIds(3), 0);
    reportCount(static_cast<int>(rows.size()));
    return rows;
}

// Returns two lists: the lineup members, and the others grouped by gid. Rows outside the lineup
// with gids 9, 9 and 4 become one group of two and one of one; the sorting in ownedRows puts
// higher gids first and, inside a group, higher levels first.
engine::VariantVector General::updateUserGeneralList1() {
    const std::vector<int> lineup = lineupIds(5);
    engine::VariantVector rows = ownedRows(lineup, 0);
    const int count = static_cast<int>(rows.size());
    engine::VariantVector members;
    std::vector<engine::VariantVector> groups;
    for (engine::Variant& row : rows) {
        const engine::VariantMap& map = row.asVariantMap();
        // Both id and gid are read before the row is moved, because map refers into it.
        const int id = map.at("id").asInt();
        if (std::find(lineup.begin(), lineup.end(), id) != lineup.end()) {
            members.push_back(std::move(row));
            continue;
        }
        const int gid = map.at("gid").asInt();
        const auto group = std::find_if(groups.begin(), groups.end(), [gid](const auto& g) {
            return g.front().asVariantMap().at("gid").asInt() == gid;
        });
        if (group == groups.end()) {
            groups.emplace_back();
            groups.back().push_back(std::move(row));
        } else {
            group->push_back(std::move(row));
        }
    }
    engine::VariantVector groupList;
    for (engine::VariantVector& group : groups) {
        groupList.emplace_back(std::move(group));
    }
    reportCount(count);
    return {engine::Variant(std::move(members)), engine::Variant(std::move(groupList))};
}

// Gives the highest-level owned row of the gid, or an empty map if there is none. The >= lets a
// later row win a tie: with lineup row 3 and spare rows 5 and 8 all at level 12, row 8 is
// returned.
engine::VariantMap General::HighestLevel(int gid) {
    engine::VariantMap best;
    int bestLevel = 0;
    for (const engine::Variant& row : ownedRows(lineupIds(5), gid)) {
        const int level = row.asVariantMap().at("level").asInt();
        if (level >= bestLevel) {
            bestLevel = level;
            best = row.asVariantMap();
        }
    }
    return best;
}

engine::VariantVector General::sameGeneralVec(int gid) {
    return ownedRows(lineupIds(5), gid);
}

engine::VariantVector General::stackOf(int gid) {
    const std::vector<int> lineup = lineupIds(5);
    engine::VariantVector stack;
    for (engine::Variant& row : ownedRows({}, gid)) {
        const int id = row.asVariantMap().at("id").asInt();
        if (std::find(lineup.begin(), lineup.end(), id) == lineup.end()) {
            stack.push_back(std::move(row));
        }
    }
    return stack;
}

// Draws a soldier type for a new general: with thresholds 50, 80 and 100, a draw of 65 is over 50
// but within 80 and takes soldier2. A general with no listed types gets 0. The pick is also
// appended to soldierIds_.
int General::getSoldiertype(int gid) {
    engine::VariantMap general = getGeneralByGID(gid);
    engine::VariantMap coefficients = general["generalcoefficient"].asVariantMap();
    const int listed = std::min(general["soldiertypenum"].asInt(), 4);
    const int r = static_cast<int>(custom::Random::below(100));
    // Cumulative thresholds; a draw above the last one the general uses falls back to its last
    // type rather than to no soldier at all.
    int soldier = 0;
    for (int k = 1; k <= listed; ++k) {
        const std::string column = "soldier" + std::to_string(k);
        soldier = general[column].asInt();
        if (r <= coefficients[column].asInt()) {
            break;
        }
    }
    soldierIds_.push_back(soldier);
    return soldier;
}

// Level-ups.

bool General::writeLevel(int id, int level) {
    // Shared end of the level-ups: the statistics and the event follow only a stored level, so an
    // unknown id announces nothing.
    if (!setGeneralLevel(id, level)) {
        return false;
    }
    umeng::MobClickCpp::eventWithAttributesString("general_grade",
                                                  gradeAttributes(level, id).c_str(), 0);
    announce(SET_GENERAL_UPGRADE_SUCCESS, id);
    return true;
}

void General::setGeneralUpgrade(int id) {
    const int level = getGeneralLevel(id);
    if (level >= MAX_LEVEL) {
        return;
    }
    writeLevel(id, level + 1);
}

void General::setGeneralDirectUpgrade(int id, int levels) {
    const int level = getGeneralLevel(id);
    if (level >= MAX_LEVEL && levels > 0) {
        return;
    }
    writeLevel(id, std::min(level + levels, MAX_LEVEL));
}

bool General::buyUpgrade(int id, int levels, int gold) {
    const int level = getGeneralLevel(id);
    if (level == 0 || level >= MAX_LEVEL || levels <= 0) {
        return false;
    }
    // The gold goes before the level comes.
    return db_->transaction([&] {
        // goldReduce runs first and && skips the level if it fails; a level that cannot be written
        // fails the unit in turn.
        return User::getInstance()->goldReduce(gold) &&
               writeLevel(id, std::min(level + levels, MAX_LEVEL));
    });
}

// Fragments.

namespace {

// The outcome of a fragment sale or compose as stored when the event goes out.
auto fragmentOutcome(int gid) {
    // The lambda captures just the gid and looks up gold and fragments when it is called, so the
    // event carries the balances after the trade.
    return [gid] {
        return engine::VariantMap{{"gid", gid},
                                  {"gold", User::getInstance()->getGold()},
                                  {"num", Fragment::getInstance()->getFragmentNumByGid(gid)}};
    };
}

}  // namespace

void General::saleUserGeneralFragment(int gid, int count) {
    Fragment* fragments = Fragment::getInstance();
    // With 5 fragments held, a count of 8 sells 5 and a negative count sells none.
    const int sold = std::clamp(count, 0, fragments->getFragmentNumByGid(gid));
    engine::VariantMap prices = getGeneralByGID(gid)["fragmentprice"].asVariantMap();
    // Multiplied in 64 bits: 30000 gold times 100000 fragments is 3000000000, more than an int
    // holds, and must reach the range check below unwrapped.
    const int64_t gain = int64_t{prices["fragmentprice"].asInt()} * sold;
    // The fragments go first: gold is paid only for fragments really taken, and a gain beyond
    // what a balance can hold sells nothing.
    const bool done = db_->transaction([&] {
        if (sold == 0) {
            return true;
        }
        return gain >= 0 && gain <= std::numeric_limits<int>::max() &&
               fragments->GeneralFragmentNumPlus(gid, -sold) &&
               User::getInstance()->goldPlus(static_cast<int>(gain));
    });
    // A sale of nothing is reported too, with 0.
    if (done) {
        umeng::MobClickCpp::eventWithAttributesString("get_gold", "", static_cast<int>(gain));
    }
    // Sent for a refused sale too, which then reports the unchanged gold and count.
    announceReading(AFTER_SALE_FRAGMENT, fragmentOutcome(gid));
}

// Base price of the quality plus the upgrade cost of each level already gained: level 3 adds the
// costs for levels 1 and 2, level 1 adds nothing. The sum is 64 bits wide and capped at the
// largest int, since the result is an int.
int General::getSalePrice(int id) {
    const int gid = getGidbyID(id);
    if (gid == 0) {
        return 0;
    }
    const int quality = getGeneralQuality(gid);
    int64_t price = FragmentPrice::getInstance()->getGeneralPrice(quality);
    for (int level = 1; level < getGeneralLevel(id); ++level) {
        price += NumericalHelp::generalRankUpgradeCaculate(level, quality);
    }
    return static_cast<int>(std::min<int64_t>(price, std::numeric_limits<int>::max()));
}

bool General::saleGeneral(int id) {
    const std::vector<int> lineup = lineupIds(5);
    if (std::find(lineup.begin(), lineup.end(), id) != lineup.end()) {
        return false;
    }
    // Priced before the delete, as getSalePrice needs the row and would return 0 afterwards.
    const int price = getSalePrice(id);
    // The general leaves before the gold arrives.
    return getGidbyID(id) != 0 && db_->transaction([&] {
        UserGeneralReduce(id);
        // changes() must be read straight after the delete, before goldPlus runs statements of its
        // own; 1 shows that the row was really removed.
        return db_->changes() == 1 && User::getInstance()->goldPlus(price);
    });
}

void General::composeUserGeneralFragment(int gid, int fragmentDelta, int gold) {
    // A compose costs fragments and gold; it never pays out and never runs on credit.
    if (fragmentDelta > 0 || gold < 0) {
        return;
    }
    db_->transaction([&] {
        // A delta of -20 takes 20 fragments; 0 skips this step, and a refusal stops before any
        // gold is touched.
        if (fragmentDelta < 0 && !Fragment::getInstance()->insertFragment(gid, fragmentDelta)) {
            return false;
        }
        // Steps run left to right: gold first, then the new general, whose id 0 means the insert
        // failed.
        if ((gold > 0 && !User::getInstance()->goldReduce(gold)) || UserGeneralPlus(gid) == 0) {
            return false;
        }
        announceReading(AFTER_COMPOSE_FRAGMENT, fragmentOutcome(gid));
        return true;
    });
}

// Selection and flash sale.

void General::setSelectedGeneral(int id) {
    setPlayerValue(db_, TABLE_USER_SELECTEDGENERALID, "id", std::to_string(id));
}

int General::getSelectedGeneral() {
    return playerValue(db_, TABLE_USER_SELECTEDGENERALID, "id").asInt();
}

// Splits the catalogue generals that share the skill by quality: for a general of quality 3,
// partners of 2 go to lowerPartners_ and those of 3 or 5 to atLeastPartners_. Both lists are
// cleared first, so id 0 just empties them.
void General::highorlowgeneral(int id) {
    atLeastPartners_.clear();
    lowerPartners_.clear();
    if (id == 0) {
        return;
    }
    const int gid = getGidbyID(id);
    const int quality = getGeneralQuality(gid);
    for (const engine::Variant& row : getGeneralDataBySkillId(getSkillid(gid), gid)) {
        if (row.asVariantMap().at("quality").asInt() < quality) {
            lowerPartners_.push_back(row);
        } else {
            atLeastPartners_.push_back(row);
        }
    }
}

// Picks at random among partners of equal or higher quality, falling back to lower ones; Null when
// the skill has no other general. Calling it also refills both partner lists for this id.
engine::Variant General::getCurrentGeneral(int id) {
    highorlowgeneral(id);
    const engine::VariantVector& partners =
        atLeastPartners_.empty() ? lowerPartners_ : atLeastPartners_;
    if (partners.empty()) {
        return engine::Variant::Null;
    }
    return partners[custom::Random::below(static_cast<long>(partners.size()))];
}

void General::setUserGeneralUid(int uid) {
    setPlayerValue(db_, TABLE_USER_GENERAL, "uid", std::to_string(uid));
}

void General::initSystemGeneral() {
    db_->upgrade(TABLE_USER_GENERAL, Table::getInstance()->getTableByName(TABLE_USER_GENERAL));
    upgradeTable(db_, TABLE_GENERAL);
}

// Reply parsers of the game server.

bool General::updateUserGeneralListCallback(const std::string& body) {
    return ServerReply(body, "user general list").ok();
}

bool General::setGeneralUpgradeCallback(const std::string& body) {
    ServerReply reply(body, "set general upgrade");
    // The code is read before ok() is asked, so a missing code is noticed there. The id announced
    // is the selected general's, not one from the reply, and no level is stored here.
    if (reply.integer(reply.root(), "code") == 0 && reply.ok()) {
        int id = getSelectedGeneral();
        announce(SET_GENERAL_UPGRADE_SUCCESS, id);
    }
    return reply.ok();
}

bool General::updateUserGeneralFragmentCallback(const std::string& body) {
    ServerReply reply(body, "user general fragments");
    if (!reply.hasData()) {
        return reply.ok();
    }
    // Entries gather in a local list, so one bad entry leaves fragmentRecords_ unchanged instead
    // of half filled.
    engine::VariantVector records;
    for (const ServerReply::Value& element : reply.array(reply.root(), "data").GetArray()) {
        const ServerReply::Value& entry = reply.element(element);
        records.push_back(engine::VariantMap{{"gid", reply.text(entry, "gid")},
                                             {"num", reply.text(entry, "num")}});
    }
    if (reply.ok()) {
        fragmentRecords_.insert(fragmentRecords_.end(), records.begin(), records.end());
        announce(GET_GENERALFRAGENT_OVER);
    }
    return reply.ok();
}

bool General::composeUserGeneralFragmentCallback(const std::string& body) {
    ServerReply reply(body, "compose general fragments");
    if (!reply.hasData()) {
        return reply.ok();
    }
    const int num = reply.integer(reply.data(), "num");
    if (reply.ok()) {
        engine::VariantMap payload{{"num", num}, {"gold", User::getInstance()->getGold()}};
        announce(AFTER_COMPOSE_FRAGMENT, payload);
    }
    return reply.ok();
}

bool General::saleUserGeneralFragmentCallback(const std::string& body) {
    ServerReply reply(body, "sell general fragments");
    if (!reply.hasData()) {
        return reply.ok();
    }
    const ServerReply::Value& data = reply.data();
    engine::VariantMap payload;
    for (const char* name : {"gid", "goldNum", "num"}) {
        payload[name] = reply.integer(data, name);
    }
    if (reply.ok()) {
        announce(AFTER_SALE_FRAGMENT, payload);
    }
    return reply.ok();
}

bool General::saleGeneralCallback(const std::string& body) {
    ServerReply reply(body, "sell general");
    if (reply.hasData()) {
        // The value is dropped; the read serves to make ok() refuse data without an integer gold.
        reply.integer(reply.data(), "gold");
    }
    return reply.ok();
}

bool General::deleteAGeneralCallback(const std::string& body) {
    ServerReply reply(body, "delete general");
    if (reply.hasData()) {
        // Checks just that result is there; its value is not used.
        reply.present(reply.data(), "result");
    }
    return reply.ok();
}

bool General::setUserGeneralFragmentCallback(const std::string& body) {
    return ServerReply(body, "set user general fragments").ok();
}

}  // namespace data
