/*
 * Runs a stage battle from its start to its stored result and keeps the player's progress in the
 * normal and hard modes. Starting, replaying and advancing all end in beginBattle, which stores
 * the attempt for levelNum_ and difficulty_ and announces it; endBattle relies on those fields and
 * on startTime_, so a start must come first. Progress lives in `user_barrier` and is copied to the
 * mission panels when a win raises it. The reply parsers work on the in-memory fields and announce
 * the same events as the local path.
 */
#include "data/Level.h"

#include "core/Clock.h"
#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/Battle.h"
#include "data/LevelReward.h"
#include "data/Mission.h"
#include "data/ServerReply.h"
#include "data/Shared.h"
#include "data/User.h"
#include "sdk/MobClickCpp.h"

namespace data {

namespace {

// Mission panels that follow the progress: 1 the normal one, 2 to 6 the hard one.
constexpr int NORMAL_PROGRESS_PANEL = 1;
constexpr int FIRST_HARD_PROGRESS_PANEL = 2;
constexpr int LAST_HARD_PROGRESS_PANEL = 6;
// The panel that counts the enemy soldiers killed in battle.
constexpr int KILLS_PANEL = 18;

// A stored 0 means nothing won yet: stage number 0 of chapter 1, so that 101 comes next.
int orFirstChapter(int progress) {
    return progress == 0 ? Level::FIRST_LEVEL - 1 : progress;
}

// Hard progress is copied to five panels, 2 to 6, and normal progress to panel 1 alone. Callers
// wrap this in a transaction so that the panels change together.
void setProgressPanels(int hard, int value) {
    Mission* missions = Mission::getInstance();
    if (hard != 0) {
        for (int pid = FIRST_HARD_PROGRESS_PANEL; pid <= LAST_HARD_PROGRESS_PANEL; ++pid) {
            missions->setProgressByPiD(pid, value);
        }
    } else {
        missions->setProgressByPiD(NORMAL_PROGRESS_PANEL, value);
    }
}

}  // namespace

const char* const Level::TABLE_LEVEL = "level";
const char* const Level::TABLE_USER_BARRIER = "user_barrier";
const char* const Level::TABLE_BARRIER_LIST = "barrier_list";
const char* const Level::TABLE_DATA_TEST = "data_test";
const char* const Level::DATA_LEVEL = "level_data";

Level::Level() : db_(DBConnector::getInstance()->open("", false, false)) {}

// Ids are the chapter times 100 plus a stage from 1 to 10: 105 gives 106, while 110 gives 110 + 91
// = 201, the first stage of the next chapter.
int Level::nextLevelId(int id) {
    return id % 100 == 10 ? id + 91 : id + 1;
}

std::string Level::levelIdText() const {
    return std::to_string(difficulty_) + "-" + std::to_string(levelNum_);
}

int Level::costOf(int difficulty) {
    return difficulty == 0 ? NORMAL_FOLD_COST : HARD_FOLD_COST;
}

// Temporary mission progress is cleared first, so that what endBattle adds for KILLS_PANEL starts
// from this battle. A replay passes false, which leaves the stored last result and last stage as
// they were. The event comes after the transaction, so its listeners find the stage already
// written.
void Level::beginBattle(bool resetLastResult) {
    Mission::getInstance()->resetTempProgress();
    umeng::MobClickCpp::startLevel(levelIdText().c_str());
    Battle::getInstance()->getBattleByID(levelNum_, difficulty_);
    db_->transaction([&] {
        setLastLevelDiff(difficulty_);
        setUserBarrierKey(levelNum_);
        if (resetLastResult) {
            setUserPreviusInfomation(difficulty_, levelNum_);
        }
        return true;
    });
    announce(GOTO_BATTLE);
}

void Level::startBattle(int stageId, int difficulty) {
    startTime_ = custom::Clock::nowSeconds();
    levelNum_ = stageId;
    difficulty_ = difficulty;
    beginBattle(true);
}

void Level::replayBattle() {
    startTime_ = custom::Clock::nowSeconds();
    // The fold is only compared here. When it is short, BUY_TILI is announced in place of
    // GOTO_BATTLE and nothing about the stage is stored.
    if (User::getInstance()->getFold() < costOf(difficulty_)) {
        announce(BUY_TILI);
        return;
    }
    beginBattle(false);
}

void Level::nextBattle() {
    if (!canGoNextLevel()) {
        return;
    }
    startTime_ = custom::Clock::nowSeconds();
    if (User::getInstance()->getFold() < costOf(difficulty_)) {
        announce(BUY_TILI);
        return;
    }
    // levelNum_ moves on only after both checks, so a refusal leaves the current stage selected
    // and nextBattle can be called again.
    levelNum_ = nextLevelId(levelNum_);
    beginBattle(true);
}

void Level::endBattle(int win) {
    // Kept for endBattleCallback, which chooses its event by this value.
    pendingResult_ = win;
    const int64_t elapsed = custom::Clock::nowSeconds() - startTime_;
    const std::string levelId = levelIdText();
    db_->transaction([&] {
        Mission::getInstance()->addTempProgressByPiD(KILLS_PANEL);
        if (win != 0) {
            umeng::MobClickCpp::finishLevel(levelId.c_str());
            const int progress = difficulty_ != 0 ? getProgresshard() : getProgressnormal();
            // Progress only rises here: with 105 stored, winning 103 leaves it alone and winning
            // 106 raises it to 106. A stored 0 lies below the first stage, so the first win
            // counts.
            if (levelNum_ > progress) {
                setUserLevelProgess(difficulty_, levelNum_);
            }
            setLevelNumber(getLevelNumber() + 1);
            // Read back after the write, so this win is included; the test for won > 0 below keeps
            // the division from meeting a zero.
            const int won = getLevelNumber();
            umeng::MobClickCpp::eventWithAttributesString("fight_time", "",
                                                          static_cast<int>(elapsed));
            umeng::MobClickCpp::eventWithAttributesString(
                "avg_fight_time", "", won > 0 ? static_cast<int>(elapsed / won) : 0);
            // Returning false undoes the progress, win count and kill progress written above, so a
            // win is not stored without its reward.
            if (!LevelReward::getInstance()->getLevelReward(difficulty_, levelNum_)) {
                return false;
            }
        } else {
            umeng::MobClickCpp::failLevel(levelId.c_str());
        }
        setUserPreviusResult(difficulty_, win);
        return true;
    });
    announce(win != 0 ? GAME_WIN : GAME_LOSE);
}

int Level::barrierValue(const char* column) {
    return playerValue(db_, TABLE_USER_BARRIER, column).asInt();
}

void Level::setBarrierValue(const char* column, int value) {
    setPlayerValue(db_, TABLE_USER_BARRIER, column, std::to_string(value));
}

int Level::getProgressnormal() {
    return barrierValue("barrier_num");
}
int Level::getProgresshard() {
    return barrierValue("elite_barrier_num");
}

// Both modes come from one row read, and a stored 0 becomes the number before the first stage.
// getProgressnormal and getProgresshard return the stored value unmapped.
void Level::readProgress() {
    engine::VariantMap row = getUserBarrier();
    normalProgress_ = orFirstChapter(row["barrier_num"].asInt());
    hardProgress_ = orFirstChapter(row["elite_barrier_num"].asInt());
}

int Level::getNormalLevel() {
    readProgress();
    return normalProgress_;
}

int Level::getHardLevel() {
    readProgress();
    return hardProgress_;
}

void Level::getLocalLevelInfo() {
    // Refreshed before the event, so that its listeners find current progress in the fields.
    readProgress();
    announce(OPEN_LEVEL);
}

void Level::getWebLevelInfo() {
    announce(OPEN_LEVEL);
    normalProgress_ = getProgressnormal();
    hardProgress_ = getProgresshard();
    db_->transaction([&] {
        setProgressPanels(0, normalProgress_);
        setProgressPanels(1, hardProgress_);
        return true;
    });
}

int Level::getLastDifficulty() {
    return barrierValue("last_hard_level");
}
int Level::getLastLevel(int hard) {
    return barrierValue(hard != 0 ? "last_elite_barrier_num" : "last_barrier_num");
}
// The mode is that of the last battle begun, since beginBattle stores the difficulty each time.
int Level::getLastLevel() {
    return getLastLevel(getLastDifficulty());
}
int Level::getResultLastBattle() {
    return barrierValue("last_win");
}
void Level::setLevelNumber(int n) {
    setBarrierValue("levelnum", n);
}
int Level::getLevelNumber() {
    return barrierValue("levelnum");
}
void Level::setLastLevelDiff(int d) {
    setBarrierValue("last_hard_level", d);
}
void Level::setUserBarrierKey(int id) {
    setBarrierValue("barrier_key", id);
}

void Level::setUserLevelProgess(int hard, int id, const std::string&) {
    // endBattle calls this within its own transaction, so transaction() has to accept nesting; the
    // same holds for setUserPreviusInfomation under beginBattle.
    db_->transaction([&] {
        setBarrierValue(hard != 0 ? "elite_barrier_num" : "barrier_num", id);
        setProgressPanels(hard, id);
        return true;
    });
}

void Level::setUserPreviusResult(int hard, int value) {
    setBarrierValue(hard != 0 ? "last_elite_win" : "last_win", value);
}

void Level::setUserPreviusInfomation(int hard, int id, const std::string&) {
    db_->transaction([&] {
        // The old result is cleared together with the stage change, so a battle abandoned before
        // endBattle reads as not won.
        setUserPreviusResult(hard, 0);
        setBarrierValue(hard != 0 ? "last_elite_barrier_num" : "last_barrier_num", id);
        return true;
    });
}

engine::VariantMap Level::getUserBarrier() {
    return db_->getRow(std::string("SELECT * FROM `") + TABLE_USER_BARRIER + "`" + ofPlayer())
        .asVariantMap();
}

engine::VariantMap Level::getLevelByID(int id) {
    return rowWhere(db_, TABLE_LEVEL, "lid", id);
}

// The row is that of levelNum_, so getFirst, getStrong and getCoe answer for the current stage and
// change when it does.
engine::Variant Level::levelValue(const char* column) {
    return valueWhere(db_, TABLE_LEVEL, column, "lid", levelNum_);
}

int Level::getFirst() {
    return levelValue("strong").asInt();
}
int Level::getStrong() {
    return getFirst();
}
float Level::getCoe() {
    return levelValue("coe").asFloat();
}

void Level::setFirst() {
    db_->query(std::string("UPDATE `") + TABLE_LEVEL +
               "` SET `strong` = 0 WHERE `lid` = " + std::to_string(levelNum_));
}

// Raises `strong` by 1, whatever the number in the name suggests; setFirst puts it back to 0.
void Level::add104() {
    db_->query(std::string("UPDATE `") + TABLE_LEVEL +
               "` SET `strong` = `strong` + 1 WHERE `lid` = " + std::to_string(levelNum_));
}

int Level::getAddGold() {
    const char* column = difficulty_ != 0 ? "out2_gold" : "out_gold";
    return valueWhere(db_, TABLE_BARRIER_LIST, column, "num", levelNum_).asInt();
}

engine::VariantVector Level::getPrizeBattleOver(int) {
    return {};
}

void Level::setTestData(const engine::VariantMap& stats) {
    static const char* const columns[] = {"g1_id", "g1_hp", "g1_attack", "g1_defense",
                                          "g2_id", "g2_hp", "g2_attack", "g2_defense",
                                          "g3_id", "g3_hp", "g3_attack", "g3_defense"};
    std::string names;
    std::string values;
    // Names and values grow in the same loop, so their order matches. A column missing from stats
    // is stored as 0, and other keys in stats are ignored.
    for (const char* column : columns) {
        auto found = stats.find(column);
        const int value = found == stats.end() ? 0 : found->second.asInt();
        names += std::string(names.empty() ? "" : ", ") + "`" + column + "`";
        values += (values.empty() ? "" : ", ") + std::to_string(value);
    }
    db_->query(std::string("INSERT INTO `") + TABLE_DATA_TEST + "` (" + names + ") VALUES (" +
               values + ")");
}

void Level::init() {
    if (!db_->exist(TABLE_USER_BARRIER)) {
        upgradeTable(db_, TABLE_USER_BARRIER);
    }
    for (const char* table : {TABLE_LEVEL, TABLE_BARRIER_LIST}) {
        upgradeTable(db_, table);
    }
}

// Reply parsers of the game server.

bool Level::startBattleCallback(const std::string& body) {
    ServerReply reply(body, "start battle");
    if (!reply.hasData()) {
        return reply.ok();
    }
    std::string key = reply.text(reply.data(), "barrier_key");
    if (reply.ok()) {
        // Taken only after ok(), so a refused reply leaves the old key in place and opens no
        // battle.
        battleKey_ = std::move(key);
        Battle::getInstance()->getBattleByID(levelNum_, difficulty_);
        announce(GOTO_BATTLE);
    }
    return reply.ok();
}

bool Level::endBattleCallback(const std::string& body) {
    ServerReply reply(body, "end battle");
    // A code other than 0 stops before the gold is read and sends no event; the return value then
    // tells only whether the reply could be read.
    if (reply.integer(reply.root(), "code") != 0) {
        return reply.ok();
    }
    const int gold = reply.integer(reply.data(), "add_gold");
    if (!reply.ok()) {
        return false;
    }
    // pendingResult_ comes from the latest endBattle, so the reply has to follow that call. A
    // value other than 0 or 1 announces nothing.
    if (pendingResult_ == 0) {
        announce(GAME_LOSE);
    } else if (pendingResult_ == 1) {
        webAddGold_ = gold;
        announce(GAME_WIN);
    }
    return true;
}

bool Level::getWebLevelInfoCallback(const std::string& body) {
    ServerReply reply(body, "level info");
    if (!reply.hasData()) {
        return reply.ok();
    }
    const ServerReply::Value& data = reply.data();
    // A `result` entry puts the fields before the first stage in normal mode and leaves the
    // mission panels alone.
    if (reply.has(data, "result")) {
        normalProgress_ = hardProgress_ = webLastLevel_ = FIRST_LEVEL - 1;
        webLastDifficulty_ = 0;
        announce(OPEN_LEVEL);
        return reply.ok();
    }
    const int normal = reply.textInteger(data, "barrier_num");
    const int hard = reply.textInteger(data, "elite_barrier_num");
    const int last = reply.textInteger(data, "last_barrier_num");
    const int difficulty = reply.textInteger(data, "last_hard_level");
    if (!reply.ok()) {
        return false;
    }
    // Assigned only after all four numbers were read, so one bad field leaves the earlier values
    // whole. The two progress values have 0 mapped to the number before the first stage; the last
    // stage is kept as sent.
    normalProgress_ = orFirstChapter(normal);
    hardProgress_ = orFirstChapter(hard);
    webLastLevel_ = last;
    webLastDifficulty_ = difficulty;
    db_->transaction([&] {
        setProgressPanels(0, normalProgress_);
        setProgressPanels(1, hardProgress_);
        return true;
    });
    announce(OPEN_LEVEL);
    return true;
}

}  // namespace data
