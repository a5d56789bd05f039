/*
 * Tracks missions through two tables: the mission table holds what a mission asks and pays and
 * whether it is complete and paid, and the progress table holds panels that point at their current
 * mission by `mid`. Game events write a panel's progress, setcomplete closes a mission and moves
 * its panel along the chain, and getPrice pays a completed mission once. refreshDailyTasksData
 * reopens the daily chains when the date has changed. The last part posts balance requests to the
 * game server and announces the balances it returns.
 */
#include "data/Mission.h"

#include <algorithm>
#include <utility>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/LibDate.h"
#include "core/Random.h"
#include "data/Chariot.h"
#include "data/Fragment.h"
#include "data/GameServer.h"
#include "data/General.h"
#include "data/Goods.h"
#include "data/ServerReply.h"
#include "data/Shared.h"
#include "data/User.h"

namespace data {

namespace {

// The enemy generals a daily task may name, in three tiers of strength.
const int DAILY_GENERALS_LOW[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                  41, 42, 43, 44, 45, 46, 47, 48, 52, 53, 54, 55};
const int DAILY_GENERALS_MIDDLE[] = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
const int DAILY_GENERALS_HIGH[] = {23, 24, 25, 26, 27, 28, 29, 30, 49, 50, 51};
// Daily skill tasks name one of the general skills 1 to 10.
constexpr long DAILY_SKILLS = 10;

// Both ends are included. The range holds the three daily chains, which start at 207, 210 and 213,
// and refreshDailyTasks reopens it as a whole.
constexpr int DAILY_FIRST = 207;
constexpr int DAILY_LAST = 215;
constexpr int FRAGMENT_REWARD_GID = 38;

template <std::size_t N>
int pick(const int (&gids)[N]) {
    // The template takes N from the array itself, so a tier can grow or shrink without a separate
    // length to keep in step.
    return gids[custom::Random::below(static_cast<long>(N))];
}

int levelOf(const engine::Variant& row) {
    const engine::VariantMap& fields = row.asVariantMap();
    const auto level = fields.find("level");
    return level == fields.end() ? 0 : level->second.asInt();
}

}  // namespace

const char* const Mission::TABLE_MISSION = "mission";
const char* const Mission::TABLE_MISSION_PROGRESS = "mission_progress";

Mission::Mission() : db_(DBConnector::getInstance()->open("", false, false)) {}

engine::VariantMap Mission::getMissionByMiD(int mid) {
    return rowWhere(db_, TABLE_MISSION, "mid", mid);
}

engine::VariantMap Mission::getPanelByPiD(int pid) {
    return rowWhere(db_, TABLE_MISSION_PROGRESS, "pid", pid);
}

engine::VariantMap Mission::getPanelByMiD(int mid) {
    // `pid` is the table's rowid: the first panel in table order is the lowest.
    return rowWhere(db_, TABLE_MISSION_PROGRESS, "mid", mid);
}

int Mission::missionValue(int mid, const char* column) {
    // The row comes back as a copy, so indexing a column that is not there adds an empty value to
    // the copy and leaves the table alone.
    return getMissionByMiD(mid)[column].asInt();
}

int Mission::panelValue(int pid, const char* column) {
    return getPanelByPiD(pid)[column].asInt();
}

// `assignment` is raw SQL placed after SET and may name several columns, as resetDailyProgress
// does. Callers must build it from fixed column names and numbers.
void Mission::updatePanel(int pid, const std::string& assignment) {
    db_->query(std::string("UPDATE `") + TABLE_MISSION_PROGRESS + "` SET " + assignment +
               " WHERE `pid` = " + std::to_string(pid));
}

void Mission::updateMission(int mid, const std::string& assignment) {
    db_->query(std::string("UPDATE `") + TABLE_MISSION + "` SET " + assignment +
               " WHERE `mid` = " + std::to_string(mid));
}

int Mission::getDataByMiD(int mid) {
    return missionValue(mid, "data");
}

int Mission::getDataByPiD(int pid) {
    // Two steps: the panel gives the `mid` of its current mission, and that mission's row gives
    // `data`. The answer therefore changes when the panel moves on.
    return getDataByMiD(panelValue(pid, "mid"));
}

void Mission::setProgressByPiD(int pid, int value) {
    updatePanel(pid, "`progress` = " + std::to_string(value));
}

void Mission::resetProgressByPiD(int pid) {
    setProgressByPiD(pid, 0);
}

void Mission::addProgressByPiD(int pid) {
    // The database does the adding, so no earlier read is needed and no stale value can be written
    // back.
    updatePanel(pid, "`progress` = `progress` + 1");
}

void Mission::useGeneralSkill() {
    addProgressByPiD(PANEL_GENERAL_SKILLS);
}

void Mission::useChariotSkill() {
    addProgressByPiD(PANEL_CHARIOT_SKILLS);
}

// Progress here is a level, not a count: it is overwritten with the highest chariot level, or 0
// when the player has no chariot.
void Mission::refreshData7() {
    int highest = 0;
    for (const engine::Variant& chariot : Chariot::getInstance()->getUserChariot()) {
        highest = std::max(highest, levelOf(chariot));
    }
    setProgressByPiD(PANEL_CHARIOT_LEVEL, highest);
}

void Mission::refreshData8910() {
    const engine::VariantVector generals = General::getInstance()->updateUserGeneralList();
    for (int pid = 8; pid <= 10; ++pid) {
        // The level to reach belongs to the panel's current mission. With a `param` of 10 and
        // generals at levels 5, 10 and 12, the progress becomes 2.
        const int param = missionValue(panelValue(pid, "mid"), "param");
        const auto count = std::count_if(
            generals.begin(), generals.end(),
            [param](const engine::Variant& general) { return levelOf(general) >= param; });
        setProgressByPiD(pid, static_cast<int>(count));
    }
}

void Mission::addTempProgressByPiD(int pid) {
    // tempProgress_ is added but not cleared here, so a second call adds the same amount again.
    updatePanel(pid, "`progress` = `progress` + " + std::to_string(tempProgress_));
}

// Sets the mark alone. Moving the panel to its next mission is done by setcomplete.
void Mission::setCompleteByMiD(int mid) {
    updateMission(mid, "`complete` = 1");
}

void Mission::resetCompleteByMiD(int mid) {
    // Both marks are cleared together, because getPrice pays a mission with `complete` 1 and
    // `paid` 0. If `paid` stayed set, the mission could be completed again but not paid.
    updateMission(mid, "`complete` = 0, `paid` = 0");
}

void Mission::setDataByMiD(int mid, int value) {
    updateMission(mid, "`data` = " + std::to_string(value));
}

void Mission::setMidByMiD(int mid, int add) {
    db_->query(std::string("UPDATE `") + TABLE_MISSION_PROGRESS + "` SET `mid` = `mid` + " +
               std::to_string(add) + " WHERE `mid` = " + std::to_string(mid));
}

bool Mission::setcomplete(int mid) {
    bool claimed = false;
    db_->transaction([&] {
        // The condition lets a mission be closed once: a repeated call, or a `mid` without a row,
        // changes nothing and ends with false, so the panel is not moved a second time.
        db_->query(std::string("UPDATE `") + TABLE_MISSION +
                   "` SET `complete` = 1 WHERE `complete` != 1 AND `mid` = " + std::to_string(mid));
        if (db_->changes() != 1) {
            return false;
        }
        const engine::VariantMap panel = getPanelByMiD(mid);
        if (!panel.empty()) {
            const int pid = panel.at("pid").asInt();
            // `end` is the last mission of the chain. If a panel has `add` 1 and `end` 212,
            // completing 210 moves it to 211, while completing 212 leaves it there.
            if (mid < panel.at("end").asInt()) {
                setMidByMiD(mid, panel.at("add").asInt());
            }
            // These two panels start each task from zero, since the next one names another general
            // or skill. The daily kills panel is not reset here and carries its count into the
            // next task.
            if (pid == PANEL_DAILY_GENERAL || pid == PANEL_DAILY_SKILL) {
                resetProgressByPiD(pid);
            }
            // The panel may now point at a mission with another `param`, so the generals have to
            // be counted again. This must come after the move, or the old level would be used.
            if (pid >= 8 && pid <= 10) {
                refreshData8910();
            }
        }
        claimed = true;
        return true;
    });
    return claimed;
}

bool Mission::getPrice(int mid) {
    return db_->transaction([&] {
        // Marked paid before anything is credited; a payment that fails undoes the mark.
        db_->query(std::string("UPDATE `") + TABLE_MISSION +
                   "` SET `paid` = 1 WHERE `complete` = 1 AND `paid` = 0 AND `mid` = " +
                   std::to_string(mid));
        // No row changes when the mission is not complete, is paid already or does not exist, and
        // then nothing is credited.
        if (db_->changes() != 1) {
            return false;
        }
        engine::VariantMap mission = getMissionByMiD(mid);
        const int n = mission["num"].asInt();
        const int reward = mission["reward"].asInt();
        // A reward only ever credits.
        if (n < 0) {
            return false;
        }
        // Rewards 4 to 7 map to goods 1 to 4 by subtracting 3, so reward 6 gives goods 3, while
        // reward 3 stands apart and gives goods 5. Rewards 8 to 10 take the fragment's id from the
        // mission's `data`. Any other number credits nothing but still leaves the mission marked
        // paid.
        switch (reward) {
            case 1:
                return User::getInstance()->goldPlus(n);
            case 2:
                return User::getInstance()->yuanbaoPlus(n);
            case 3:
                return Goods::getInstance()->UserGoodsPlus(5, n);
            case 4:
            case 5:
            case 6:
            case 7:
                return Goods::getInstance()->UserGoodsPlus(reward - 3, n);
            case 8:
            case 9:
            case 10:
                return Fragment::getInstance()->insertFragment(mission["data"].asInt(), n);
            case 11:
                return Fragment::getInstance()->insertFragment(FRAGMENT_REWARD_GID, n);
            default:
                return true;
        }
    });
}

engine::VariantVector Mission::getMissionList() {
    // A `pre` mission without a row reads as not complete, as does its `complete` of 0.
    const std::string pre = [] {
        std::string missing;
        for (const char* column : {"pre1", "pre2"}) {
            // A missing `pre` row makes the subquery NULL, and NULL != 0 is not true in SQL, so
            // the mission is left out. A column value of 0 means there is no such condition.
            missing += std::string(" AND (m.`") + column + "` = 0 OR (SELECT `complete` FROM `" +
                       TABLE_MISSION + "` WHERE `mid` = m.`" + column + "`) != 0)";
        }
        return missing;
    }();
    // The join yields the current mission of a panel, so later missions of a chain do not show
    // until the panel reaches them. Completed missions are left out, as are panels with a `pid`
    // above the number of panels.
    engine::VariantVector list =
        db_->getAll(std::string("SELECT m.* FROM `") + TABLE_MISSION_PROGRESS + "` p JOIN `" +
                    TABLE_MISSION + "` m ON m.`mid` = p.`mid` WHERE p.`pid` BETWEEN 1 AND " +
                    "(SELECT count(*) FROM `" + TABLE_MISSION_PROGRESS +
                    "`) AND m.`complete` != 1" + pre + " ORDER BY p.`pid`")
            .asVariantVector();
    // The screens rely on the order of equal levels this exchange leaves.
    for (std::size_t p = 0; p < list.size(); ++p) {
        // The inner loop starts at 0, not at p + 1, and together with this comparison it ends with
        // the highest level first. Equal levels can change places: a, b and c at levels 2, 2 and 1
        // come out as b, a, c, where a stable sort would keep a, b, c.
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (levelOf(list[i]) < levelOf(list[p])) {
                std::swap(list[p], list[i]);
            }
        }
    }
    return list;
}

void Mission::refreshDailyTasksData() {
    const std::string today = custom::LibDate().date("-", true);
    User* user = User::getInstance();
    // The saved date limits the refresh to once a day. Without this return, each call would draw
    // new targets and wipe the day's progress.
    if (today == user->getDate()) {
        return;
    }
    // The tasks and the date are saved together: a date saved without the refresh would lose the
    // player that day's tasks. refreshDailyTasks opens its own transaction inside this one, so
    // transactions have to nest.
    db_->transaction([&] {
        refreshDailyTasks();
        user->setDate();
        return true;
    });
}

void Mission::refreshDailyTasks() {
    db_->transaction([&] {
        initPanel1920();
        db_->query(std::string("UPDATE `") + TABLE_MISSION +
                   "` SET `complete` = 0, `paid` = 0 WHERE `mid` BETWEEN " +
                   std::to_string(DAILY_FIRST) + " AND " + std::to_string(DAILY_LAST));
        // Clearing the marks is not enough, because setcomplete has moved the panels along their
        // chains. They have to point at the first tasks again.
        resetDailyProgress();
        return true;
    });
}

void Mission::initPanel1920() {
    // The three missions of this chain draw from rising tiers, so a later task names a stronger
    // general.
    setDataByMiD(210, pick(DAILY_GENERALS_LOW));
    setDataByMiD(211, pick(DAILY_GENERALS_MIDDLE));
    setDataByMiD(212, pick(DAILY_GENERALS_HIGH));
    for (int mid = 213; mid <= 215; ++mid) {
        // The draw starts at 0, so adding 1 gives skills 1 to 10. The three draws are independent,
        // and the same skill can come up more than once in a day.
        setDataByMiD(mid, static_cast<int>(custom::Random::below(DAILY_SKILLS)) + 1);
    }
}

void Mission::resetDailyProgress() {
    const std::pair<int, int> firstTasks[] = {
        {PANEL_DAILY_KILLS, 207}, {PANEL_DAILY_GENERAL, 210}, {PANEL_DAILY_SKILL, 213}};
    for (const auto& [pid, mid] : firstTasks) {
        // Mission and progress change in one statement. A panel that stood at 209 goes back to 207
        // with a progress of 0.
        updatePanel(pid, "`mid` = " + std::to_string(mid) + ", `progress` = 0");
    }
}

void Mission::initThis() {
    for (const char* name : {TABLE_MISSION, TABLE_MISSION_PROGRESS}) {
        upgradeTable(db_, name);
    }
}

// Game-server actions.

namespace {

const char* const ADD_GOLD = "user.php?ac=add_gold";
const char* const ADD_YUANBAO = "user.php?ac=add_yuanbao";

// "BUY_GOODS_OVER" with the balances of a reply's "data"; the server writes one of the two as a
// number text.
bool announceBalances(const std::string& body, const char* action, bool yuanbaoAsText) {
    ServerReply reply(body, action);
    if (!reply.hasData()) {
        // Without data there are no balances to announce, so the result just says whether the
        // reply itself was good.
        return reply.ok();
    }
    const ServerReply::Value& data = reply.data();
    const int yuanbao =
        yuanbaoAsText ? reply.textInteger(data, "yuanbao") : reply.integer(data, "yuanbao");
    // The text form changes sides with the action: for add_gold the yuanbao balance is the text
    // and gold the integer, and for add_yuanbao it is the other way round.
    const int gold = yuanbaoAsText ? reply.integer(data, "gold") : reply.textInteger(data, "gold");
    // Asked after both reads, so a reply with one unreadable balance announces neither.
    if (reply.ok()) {
        engine::VariantMap payload{{"type", ITEM_GOLD}, {"yuanbao", yuanbao}, {"gold", gold}};
        announce(BUY_GOODS_OVER, payload);
    }
    return reply.ok();
}

void postYuanbao(const engine::VariantMap& values) {
    GameServer::post(ADD_YUANBAO, values, [](const std::string& body) {
        Mission::getInstance()->addYuanBaoCallback(body);
    });
}

}  // namespace

void Mission::addGold(int num) {
    GameServer::post(ADD_GOLD, {{"num", num}},
                     [](const std::string& body) { getInstance()->addGoldCallback(body); });
}

bool Mission::addGoldCallback(const std::string& body) {
    return announceBalances(body, ADD_GOLD, true);
}

void Mission::addYuanBao(int num) {
    postYuanbao({{"num", num}});
}

bool Mission::addYuanBaoCallback(const std::string& body) {
    return announceBalances(body, ADD_YUANBAO, false);
}

void Mission::addGoods(int id, int num) {
    // Goods go through the same server action as yuanbao, with an `id` added, so the reply also
    // arrives in addYuanBaoCallback.
    postYuanbao({{"id", id}, {"num", num}});
}

}  // namespace data
