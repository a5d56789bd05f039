#pragma once

#include <cstdint>
#include <string>

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// Which stage is being fought and how far the player has come. Stage ids are chapter × 100 +
// number (1 to 10); difficulty 0 is normal, 1 hard. Starts battles (first start, replay, next
// stage), and at the end records result and progress, grants the reward and announces it.
class Level : public Singleton<Level> {
    friend class Singleton<Level>;

  public:
    static const char* const TABLE_LEVEL;
    static const char* const TABLE_USER_BARRIER;
    static const char* const TABLE_BARRIER_LIST;
    static const char* const TABLE_DATA_TEST;
    // The stage data's own name; nothing reads it.
    static const char* const DATA_LEVEL;

    static constexpr int FIRST_LEVEL = 101;
    static constexpr int LAST_LEVEL = 510;
    // Stamina a won battle costs, and a replay or the next stage requires.
    static constexpr int NORMAL_FOLD_COST = 6;
    static constexpr int HARD_FOLD_COST = 8;
    // The stamina cost of a battle of that difficulty (0 normal, else hard).
    static int costOf(int difficulty);

    // The stage after id: number 10 is followed by number 1 of the next chapter.
    static int nextLevelId(int id);

    // Battle flow.
    void startBattle(int stageId, int difficulty);
    void replayBattle();
    // Nothing at the last stage.
    void nextBattle();
    void endBattle(int win);
    int getLevelNum() const { return levelNum_; }
    int getDifficulty() const { return difficulty_; }
    bool canGoNextLevel() const { return levelNum_ != LAST_LEVEL; }

    // Progress, as stored; the Level forms read 0 ("nothing won") as 100.
    int getProgressnormal();
    int getProgresshard();
    int getNormalLevel();
    int getHardLevel();
    void getLocalLevelInfo();
    void getWebLevelInfo();
    int getLastDifficulty();
    int getLastLevel(int hard);
    int getLastLevel();
    int getResultLastBattle();
    void setLevelNumber(int n);
    int getLevelNumber();
    void setLastLevelDiff(int d);
    void setUserBarrierKey(int id);
    // The date texts are not stored.
    void setUserLevelProgess(int hard, int id, const std::string& date = "");
    void setUserPreviusResult(int hard, int value);
    void setUserPreviusInfomation(int hard, int id, const std::string& date = "");
    engine::VariantMap getUserBarrier();

    // Stages.
    engine::VariantMap getLevelByID(int id);
    int getFirst();
    int getStrong();
    float getCoe();
    void setFirst();
    void add104();
    // Base gold of the current stage at the current difficulty.
    int getAddGold();
    // Prizes of a battle's end beyond the stage reward: there are none, so always empty.
    engine::VariantVector getPrizeBattleOver(int win);
    // Stores the twelve g1..g3 id/hp/attack/defense values of a stage's enemy generals.
    void setTestData(const engine::VariantMap& stats);

    // Creates user_barrier when missing and brings level and barrier_list up to date.
    void init();

    // Reply parsers of game-server actions that no request issues; each returns false when it
    // refused the reply, which then changes nothing and sends no event. The start reply keeps
    // the battle key, loads the current stage and sends "GOTO_BATTLE"; the end reply (code 0)
    // sends "GAME_LOSE" or, keeping the server's gold, "GAME_WIN" by the result of the last
    // endBattle; the progress reply takes the server's progress and sends "OPEN_LEVEL".
    bool startBattleCallback(const std::string& body);
    bool endBattleCallback(const std::string& body);
    bool getWebLevelInfoCallback(const std::string& body);
    const std::string& getBattleKey() const { return battleKey_; }
    int getWebAddGold() const { return webAddGold_; }
    int getWebLastLevel() const { return webLastLevel_; }
    int getWebLastDifficulty() const { return webLastDifficulty_; }

  private:
    Level();

    // "difficulty-stage", the analytics level id.
    std::string levelIdText() const;
    // The shared steps of every battle start, ending with "GOTO_BATTLE". A replay keeps the
    // last result of its difficulty.
    void beginBattle(bool resetLastResult);
    void readProgress();
    int barrierValue(const char* column);
    void setBarrierValue(const char* column, int value);
    engine::Variant levelValue(const char* column);

    DBSqlite* db_;
    int64_t startTime_ = 0;
    int levelNum_ = FIRST_LEVEL;
    int difficulty_ = 0;
    int normalProgress_ = 0;
    int hardProgress_ = 0;
    // What the game server told.
    std::string battleKey_;
    int pendingResult_ = 0;
    int webAddGold_ = 0;
    int webLastLevel_ = 0;
    int webLastDifficulty_ = 0;
};

}  // namespace data
