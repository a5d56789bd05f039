#pragma once

#include <cstdint>
#include <string>

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The missions and daily tasks. Each panel of `mission_progress` shows one current mission of
// `mission` and counts the player's progress towards it; claiming a mission marks it complete
// and walks the panel on by its step until its last mission. Panels 18 to 20 hold the daily
// tasks, rolled again at the first start of each calendar day. Everything is read from and
// written to the database at once; only the battle's kill counter lives in memory.
//
// A reward is paid once: a claim (`setcomplete`) is refused for a mission already complete, and
// `getPrice` pays only a claimed mission that was not paid yet, marking it paid in the same
// unit as the payment.
class Mission : public Singleton<Mission> {
    friend class Singleton<Mission>;

  public:
    static const char* const TABLE_MISSION;
    static const char* const TABLE_MISSION_PROGRESS;

    // Panels whose progress the game sets or counts itself.
    static constexpr int PANEL_CHARIOT_LEVEL = 7;
    static constexpr int PANEL_GENERAL_SKILLS = 16;
    static constexpr int PANEL_CHARIOT_SKILLS = 17;
    static constexpr int PANEL_DAILY_KILLS = 18;
    static constexpr int PANEL_DAILY_GENERAL = 19;
    static constexpr int PANEL_DAILY_SKILL = 20;

    // Rows; an empty map when there is none.
    engine::VariantMap getMissionByMiD(int mid);
    engine::VariantMap getPanelByPiD(int pid);
    // The panel whose current mission is `mid`.
    engine::VariantMap getPanelByMiD(int mid);
    int getDataByMiD(int mid);
    // `data` of the panel's current mission.
    int getDataByPiD(int pid);

    // Panel progress. A panel without a row changes nothing.
    void setProgressByPiD(int pid, int value);
    void resetProgressByPiD(int pid);
    void addProgressByPiD(int pid);
    void useGeneralSkill();
    void useChariotSkill();
    // Panel 7: the highest level among the player's chariots, 0 with none.
    void refreshData7();
    // Panels 8 to 10: how many of the player's generals reach the `param` level of the panel's
    // current mission.
    void refreshData8910();

    // The enemy soldiers killed in the running battle, added to panel 18 when it ends.
    void addTempProgress() { ++tempProgress_; }
    void resetTempProgress() { tempProgress_ = 0; }
    int32_t getTempProgress() const { return tempProgress_; }
    // Panel progress += the counter; the counter stays.
    void addTempProgressByPiD(int pid);

    // Plain column writes.
    void setCompleteByMiD(int mid);
    // Open again, and payable again once claimed.
    void resetCompleteByMiD(int mid);
    void setDataByMiD(int mid, int value);
    // The panel on `mid` moves to mid + add.
    void setMidByMiD(int mid, int add);

    // The player's claim: marks the mission complete, walks its panel on while it is below its
    // last mission, clears the counter of panels 19 and 20 and recounts panels 8 to 10. False,
    // changing nothing, for a mission already complete or without a row.
    bool setcomplete(int mid);
    // Pays the reward of a claimed mission: `num` of the kind `reward` (1 gold, 2 yuanbao, 3
    // goods 5, 4 to 7 goods 1 to 4, 8 to 10 fragments of general `data`, 11 fragments of
    // general 38, any other kind nothing). False, paying nothing, for a mission not claimed or
    // already paid, or when the payment could not be written.
    bool getPrice(int mid);
    // The current missions of panels 1 to the panel count that are open (not complete, with
    // their `pre1` and `pre2` complete), highest `level` first.
    engine::VariantVector getMissionList();

    // At start-up: the daily tasks are rolled again when the stored date is not today.
    void refreshDailyTasksData();
    void refreshDailyTasks();
    // Draws the enemy general of missions 210 to 212 and the skill of 213 to 215.
    void initPanel1920();
    // Panels 18, 19 and 20 back on their first daily task with no progress.
    void resetDailyProgress();

    // Brings both tables up to date with the packaged schema and seeds.
    void initThis();

    // Game-server actions, which no screen issues. A reply with "data" sends "BUY_GOODS_OVER"
    // with {"type": "gold", "yuanbao", "gold"} as the server tells them; nothing is stored. A
    // handler returns false when it refused the reply, which then sends nothing.
    void addGold(int num);
    bool addGoldCallback(const std::string& body);
    void addYuanBao(int num);
    // Also the handler of addGoods.
    bool addYuanBaoCallback(const std::string& body);
    void addGoods(int id, int num);

  private:
    Mission();

    // One column of one row as an integer; 0 when missing.
    int missionValue(int mid, const char* column);
    int panelValue(int pid, const char* column);
    void updatePanel(int pid, const std::string& assignment);
    void updateMission(int mid, const std::string& assignment);

    int32_t tempProgress_ = 0;
    DBSqlite* db_;
};

}  // namespace data
