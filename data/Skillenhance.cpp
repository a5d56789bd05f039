/*
 * Reads the combination skill definitions and the player's levels, and carries out the upgrade
 * that links them. An upgrade first looks up the next level, the gold and the generals held
 * outside the line-up, and refuses without writing if something is short. It then consumes the
 * generals, takes the gold and stores the level in one transaction, so a failing step undoes the
 * earlier ones. Events and the gold statistic follow only when that transaction succeeded.
 */
#include "data/Skillenhance.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "core/ContentTable.h"
#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/General.h"
#include "data/Lineup.h"
#include "data/ServerReply.h"
#include "data/Shared.h"
#include "data/User.h"
#include "sdk/MobClickCpp.h"

namespace data {

namespace {

const int LINEUP_SIZE = 5;
// Shares its index with FAILED_KEYS: setUpgradeSkillEnhance finds a general through slot k here
// and reports it under key k there, so both lists must keep the same order.
const char* const LINEUP_SLOTS[LINEUP_SIZE] = {MAINGENERALID, ASSISTANT1GENERALID,
                                               ASSISTANT2GENERALID, ASSISTANT3GENERALID,
                                               ASSISTANT4GENERALID};
// Keys of the refusal naming the line-up slots, in slot order.
const char* const FAILED_KEYS[LINEUP_SIZE] = {"mainid", "assist1ID", "assist2ID", "assist3ID",
                                              "assist4ID"};

}  // namespace

const char* const Skillenhance::TABLE_SKILLENHANCE = "skillenhance";
const char* const Skillenhance::TABLE_SKILLENHANCE_GENERAL = "skillenhance_general";
const char* const Skillenhance::TABLE_SKILLENHANCE_NAME = "skillenhance_name";
const char* const Skillenhance::TABLE_USER_SKILL_ENHANCE = "user_skill_enhance";

Skillenhance::Skillenhance() : db_(DBConnector::getInstance()->open("", false, false)) {}

engine::VariantMap Skillenhance::getSkillenhanceData(int seid, int level) {
    return rowWhere(db_, TABLE_SKILLENHANCE, {{"seid", seid}, {"level", level}});
}

// A level without a row yields an empty map, whose missing cell reads as 0; the coin and
// coefficient getters below behave the same way.
int Skillenhance::getCidBySeidAndLevel(int seid, int level) {
    return getSkillenhanceData(seid, level)["cid"].asInt();
}

int Skillenhance::getSkillenhanceCoin(int seid, int level) {
    return getSkillenhanceData(seid, level)["coin"].asInt();
}

float Skillenhance::getSkillenhanceCoe(int seid, int level) {
    return getSkillenhanceData(seid, level)["effectcoe"].asFloat();
}

float Skillenhance::getPlayerCoe(int seid) {
    return getSkillenhanceCoe(seid, getLevelBySkillSeid(seid));
}

int Skillenhance::getSeidByCid(int cid) {
    return valueWhere(db_, TABLE_SKILLENHANCE, "seid", "cid", cid).asInt();
}

int Skillenhance::getSkillenhanceLevel(int seid) {
    return valueWhere(db_, TABLE_SKILLENHANCE, "level", "seid", seid).asInt();
}

// Asks the database on each call, so a level just written by storeLevel is seen at once, even
// inside an open transaction on this connection.
int Skillenhance::getLevelBySkillSeid(int seid) {
    return db_
        ->getOne("SELECT `level` FROM `user_skill_enhance` WHERE `seid` = " + std::to_string(seid) +
                 " LIMIT 1")
        .asInt();
}

// Raises the level without taking gold or generals and without looking for a definition of the new
// level; setUpgradeSkillEnhance does all of that before it stores.
void Skillenhance::UpgradeSkillenhance(int seid) {
    storeLevel(seid, getLevelBySkillSeid(seid) + 1);
}

// SQLite does not count a row removed by REPLACE, so changes() is 1 whether the skill had a row or
// not. setUpgradeSkillEnhance relies on that to confirm the write.
void Skillenhance::storeLevel(int seid, int level) {
    // A skill the player has no row for yet gets one, so a raise is never lost.
    db_->query("REPLACE INTO `user_skill_enhance` (`seid`, `level`) VALUES (" +
               std::to_string(seid) + ", " + std::to_string(level) + ")");
}

// Rebuilds requiredGenerals_ on each call and returns a copy, so a result already handed out stays
// intact when getSkillenhanceName calls this again for the next skill.
engine::VariantVector Skillenhance::getGeneralbyCid(int cid) {
    requiredGenerals_.clear();
    const std::shared_ptr<const ContentTable> needs = db_->content(TABLE_SKILLENHANCE_GENERAL);
    for (size_t r : needs->where("cid", std::to_string(cid))) {
        const engine::VariantMap& need = needs->rows()[r].asVariantMap();
        const engine::Variant& gid = cellOf(need, "gid");
        // A row with an empty gid names no general and must not become a requirement.
        if (!gid.asString().empty()) {
            requiredGenerals_.push_back(
                engine::VariantMap{{"gid", gid}, {"num", cellOf(need, "num")}});
        }
    }
    return requiredGenerals_;
}

// A skill without a row is absent from the map rather than present with 0, so callers have to
// supply the 0 themselves.
std::map<int, int> Skillenhance::playerLevels() {
    std::map<int, int> levels;
    for (const engine::Variant& row :
         db_->getAll("SELECT `seid`, `level` FROM `user_skill_enhance`").asVariantVector()) {
        const engine::VariantMap& fields = row.asVariantMap();
        levels[cellOf(fields, "seid").asInt()] = cellOf(fields, "level").asInt();
    }
    return levels;
}

engine::VariantVector Skillenhance::getSkillenhanceName() {
    // This is a copy of the rows held in memory; the cells added below must not reach the shared
    // content.
    engine::VariantVector rows = db_->content(TABLE_SKILLENHANCE_NAME)->rows();
    const std::map<int, int> levels = playerLevels();
    for (engine::Variant& row : rows) {
        engine::VariantMap& map = row.mapRef();
        const int seid = map["seid"].asInt();
        const auto level = levels.find(seid);
        // A skill without a stored level counts as 0 and gets the row of level 1; one at level 3
        // gets level 4. Past the last level the map stays empty.
        engine::VariantMap next =
            getSkillenhanceData(seid, (level == levels.end() ? 0 : level->second) + 1);
        map["skillenhancegeneral"] =
            next.empty() ? engine::VariantVector() : getGeneralbyCid(next["cid"].asInt());
        // The move comes last because the generals above are looked up by the `cid` in this same
        // map.
        map["skillenhance"] = std::move(next);
    }
    return rows;
}

std::vector<int> Skillenhance::getSkillenhanceSeids() {
    std::vector<int> seids;
    for (const engine::Variant& row :
         db_->getAll("SELECT `seid` FROM `skillenhance_name` ORDER BY rowid").asVariantVector()) {
        seids.push_back(row.asVariantMap().at("seid").asInt());
    }
    return seids;
}

void Skillenhance::setUpgradeSkillEnhance(int seid, int cid, bool newhand) {
    const int level = getLevelBySkillSeid(seid) + 1;
    engine::VariantMap next = getSkillenhanceData(seid, level);
    // Tested before a cell is read, since indexing an empty map would add an entry to it. It is
    // empty when the skill has no further level, and the call then ends without an event.
    if (next.empty()) {
        return;
    }
    const int price = next["coin"].asInt();
    User* user = User::getInstance();
    // This early check exists to announce the shortage; goldReduce enforces the same limit again
    // inside the transaction.
    if (!newhand && user->getGold() < price) {
        announce(UPGRADE_ZUHESKILL_GOLDSHRT);
        return;
    }

    General* generals = General::getInstance();
    engine::VariantMap lineup = Lineup::getInstance()->getLineupInfomation();
    int ids[LINEUP_SIZE];
    int gids[LINEUP_SIZE];
    // A slot holds the id of one owned general, while requirements name a gid, so both are kept.
    // An empty slot has 0 for both.
    for (int k = 0; k < LINEUP_SIZE; ++k) {
        ids[k] = lineup[LINEUP_SLOTS[k]].asInt();
        gids[k] = ids[k] == 0 ? 0 : generals->getGidbyID(ids[k]);
    }
    const int selected = generals->getSelectedGeneral();
    const engine::VariantVector required = getGeneralbyCid(cid);

    // Line-up members are never consumed: the copies outside the line-up must cover each need.
    engine::VariantMap blocking;
    bool short_ = false;
    for (const engine::Variant& need : required) {
        const int gid = need.asVariantMap().at("gid").asInt();
        const int num = need.asVariantMap().at("num").asInt();
        const int inLineup = static_cast<int>(std::count(gids, gids + LINEUP_SIZE, gid));
        // With three copies owned and one in the line-up, a need of 2 passes as 3 - 1 = 2. With
        // two in the line-up only 1 is free, and both of their slots are reported.
        if (generals->getGeneralNumbyGid(gid) - inLineup >= num) {
            continue;
        }
        short_ = true;
        for (int k = 0; k < LINEUP_SIZE; ++k) {
            if (gids[k] == gid) {
                blocking[FAILED_KEYS[k]] = ids[k];
            }
        }
    }
    if (short_) {
        // Only a shortage in which line-up members hold needed copies is announced; if no slot is
        // involved the refusal is silent.
        if (!blocking.empty()) {
            announce(UPGRADE_ZUHESKILL_FAILED, blocking);
        }
        return;
    }

    // Taken before the transaction as a local copy, so consuming generals does not alter the list
    // being walked.
    const engine::VariantVector owned = generals->updateUserGeneralList();
    int charged = 0;
    const bool done = db_->transaction([&] {
        for (const engine::Variant& need : required) {
            const int gid = need.asVariantMap().at("gid").asInt();
            int left = need.asVariantMap().at("num").asInt();
            for (auto row = owned.begin(); row != owned.end() && left > 0; ++row) {
                const int id = row->asVariantMap().at("id").asInt();
                if (row->asVariantMap().at("gid").asInt() != gid ||
                    std::find(ids, ids + LINEUP_SIZE, id) != ids + LINEUP_SIZE) {
                    continue;
                }
                generals->UserGeneralReduce(id);
                // changes() tells of the latest statement, so it has to be read before anything
                // else runs. Any count but 1 means this copy was not consumed, and the whole
                // upgrade is undone.
                if (db_->changes() != 1) {
                    return false;
                }
                // The selected general may be among those consumed; the selection then passes to
                // the general in the main slot, which is never consumed.
                if (id == selected) {
                    generals->setSelectedGeneral(ids[0]);
                }
                --left;
            }
            // The earlier count promised enough copies; if the list supplies fewer, the ones
            // already taken are given back by the rollback.
            if (left > 0) {
                return false;
            }
        }
        if (!newhand && price > 0) {
            if (!User::getInstance()->goldReduce(price)) {
                return false;
            }
            // Only noted here, because a later step can still undo the payment; the statistic is
            // sent after the transaction has succeeded.
            charged = price;
        }
        storeLevel(seid, level);
        return db_->changes() == 1;
    });
    if (!done) {
        return;
    }
    if (charged > 0) {
        umeng::MobClickCpp::eventWithAttributesString("consume_gold", "", charged);
    }
    announce(UPGRADE_ZUHESKILL_SUCCESS);
}

void Skillenhance::init() {
    for (const char* name :
         {TABLE_USER_SKILL_ENHANCE, TABLE_SKILLENHANCE, TABLE_SKILLENHANCE_GENERAL}) {
        upgradeTable(db_, name);
    }
}

// Data is needed for the event but not for the result: an accepted reply without data returns true
// and announces nothing.
bool Skillenhance::updateAllSkillEnhanceCallback(const std::string& body) {
    ServerReply reply(body, "all skill enhance");
    if (reply.ok() && reply.hasData()) {
        announce(GET_ALL_SKILLENHANCE);
    }
    return reply.ok();
}

bool Skillenhance::setUpgradeSkillEnhanceCallback(const std::string& body) {
    return ServerReply(body, "upgrade skill enhance").ok();
}

// The fields read are not kept. The verdict is asked for after the reads, not before them.
bool Skillenhance::updateUpgradeConditionsCallback(const std::string& body) {
    ServerReply reply(body, "skill enhance conditions");
    if (reply.hasData()) {
        const ServerReply::Value& general = reply.object(reply.data(), "need_general");
        reply.integer(general, "gid");
        reply.integer(general, "num");
        reply.text(general, "name");
    }
    return reply.ok();
}

}  // namespace data
