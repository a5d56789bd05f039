/*
 * Keeps the player's amounts, settings, dates, guide marks and a few single values in the
 * database, reading them afresh on nearly every call. Construction creates and seeds the user and
 * settings tables, then announces the stored amounts. Each change of gold, yuanbao or fold passes
 * through updateWallet, which applies the range guard in the UPDATE itself and announces the
 * column after the commit. Stamina, stored as `fold`, also has a clock in `time` from which
 * recoveryFold works out what has been regained. The last part sends the account requests and
 * judges their replies.
 */
#include "data/User.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>

#include "core/Clock.h"
#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/SqlQuote.h"
#include "core/Table.h"
#include "data/GameServer.h"
#include "data/Music.h"
#include "data/ServerReply.h"
#include "data/Shared.h"

namespace data {

// The fields are uid, name, gold and yuanbao, in the order initUserData writes them.
const userTag User::DEFAULT_USER_DATA = {PLAYER_UID, "user", 0, 0};
// In order: uid, bgm, se, guide, free. initSettingData reads them by position.
const int User::DEFAULT_SETTING_DATA[5] = {PLAYER_UID, 50, 50, 1, 0};

const char* const User::TABLE_USER = "user";
const char* const User::TABLE_SETTING = "user_setting";
const char* const User::USER_NEWHAND = "user_newhand";
const char* const User::NEWHAND = "newhand";
const char* const User::USER_ZHANLI = "user_zhanli";
const char* const User::CHUZHENG_BUYCHARIOT = "chuzhengbuychariot";
const char* const User::USER_FIRST_INQIANGHUA = "user_first_inqianghua";

namespace {

// The column of each guide mark, by mark number.
const char* const kMarkColumns[User::NEWHAND_MARK_COUNT] = {"firstchose",
                                                            "firstmain",
                                                            "firstbattle",
                                                            "firstbattleresult",
                                                            "firsttask",
                                                            "firstlottery",
                                                            "firstlineup",
                                                            "firstshop",
                                                            "secondbattle",
                                                            "firstgeneraluprade",
                                                            "secondshop",
                                                            "secondlottery",
                                                            "firstgeneralskill",
                                                            "firstchariotdeveloper",
                                                            "gamefailnum",
                                                            "gamefirstcollect",
                                                            "isfirstgeneralbook",
                                                            "ismainend",
                                                            "issecondbattle",
                                                            "issecondlineup",
                                                            "isendskill",
                                                            "thirdBattle",
                                                            "leftcao",
                                                            "rightcao"};

// Uses the device's local time zone. The buffer fits the formats used here, at most 10 characters
// plus the terminator; strftime leaves its contents undefined when the text does not fit, so a
// longer format needs a larger buffer.
std::string todayAs(const char* format) {
    std::time_t now = static_cast<std::time_t>(custom::Clock::nowSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace

User::User() : db_(DBConnector::getInstance()->open("", false, false)) {
    initData();
}

void User::initData() {
    // Both tables must exist and hold their row before the guide flag and the amounts are read.
    initUserData();
    initSettingData();
    guide_ = readInt(TABLE_SETTING, "guide") != 0;

    // Every currency bar learns the stored amounts. A row that could not be read tells nothing.
    if (getUserValueData().empty()) {
        return;
    }
    for (const char* column : {"gold", "yuanbao", "fold"}) {
        announceAmount(column);
    }
}

// Columns not listed, such as `fold` and `time`, take the defaults of the table's schema.
void User::initUserData() {
    const userTag& u = DEFAULT_USER_DATA;
    initTable(TABLE_USER, "(`uid`, `name`, `gold`, `yuanbao`) VALUES (" + std::to_string(u.uid) +
                              ", " + custom::sqlQuote(u.name) + ", " + std::to_string(u.gold) +
                              ", " + std::to_string(u.yuanbao) + ")");
}

void User::initSettingData() {
    const int* s = DEFAULT_SETTING_DATA;
    initTable(TABLE_SETTING, "(`uid`, `bgm`, `se`, `guide`, `free`) VALUES (" +
                                 std::to_string(s[0]) + ", " + std::to_string(s[1]) + ", " +
                                 std::to_string(s[2]) + ", " + std::to_string(s[3]) + ", " +
                                 std::to_string(s[4]) + ")");
}

// The upgrade comes first so that the count and the insert find the table in its current form. The
// seed row goes in only when the table is empty; later starts leave the player's row alone.
void User::initTable(const char* table, const std::string& seedSql) {
    db_->upgrade(table, Table::getInstance()->getTableByName(table));
    std::string name = std::string("`") + table + "`";
    if (db_->getOne("SELECT COUNT(*) FROM " + name).asInt() == 0) {
        // Ignoring a conflict keeps an existing row should the count have failed.
        db_->query("INSERT OR IGNORE INTO " + name + " " + seedSql);
    }
}

std::string User::readUserText(const char* column) {
    return playerValue(db_, TABLE_USER, column).asString();
}

// A missing row or unreadable value gives 0, which a caller cannot tell from a stored 0.
int User::readInt(const char* table, const char* column) {
    return playerValue(db_, table, column).asInt();
}

bool User::writeInt(const char* table, const char* column, int64_t value) {
    return setPlayerValue(db_, table, column, std::to_string(value));
}

namespace {

// Any name but "gold" and "yuanbao" falls through to the fold event, so another announced column
// needs its own branch.
custom::EventName<int> eventOf(const std::string& column) {
    return column == "gold" ? GOLD_CHANGE : column == "yuanbao" ? YUANBAO_CHANGE : FOLD_CHANGE;
}

// The guard of a change by d: the result stays within 0 .. INT_MAX. SQLite adds in 64 bits.
std::string staysInRange(const char* column, int64_t d) {
    // With 100 gold and d = -150 the sum is -50, the condition fails, no row matches and the
    // amount stays as it was. Testing inside the UPDATE leaves no gap between check and change.
    return std::string(" AND `") + column + "` + " + std::to_string(d) + " BETWEEN 0 AND " +
           std::to_string(std::numeric_limits<int>::max());
}

// A negative d needs no special case: -30 gives "`gold` = `gold` + -30", which is valid SQL.
std::string plus(const char* column, int64_t d) {
    return std::string("`") + column + "` = `" + column + "` + " + std::to_string(d);
}

}  // namespace

// The name is copied and the amount read only when the event goes out. Two changes in one
// transaction therefore both announce the final amount, and an undone one announces nothing.
void User::announceAmount(const char* column) {
    DBSqlite* db = db_;
    const std::string name = column;
    announceReading(eventOf(name),
                    [db, name] { return playerValue(db, TABLE_USER, name.c_str()).asInt(); });
}

// Succeeds only when exactly one row was updated, so a failed guard and a missing player row both
// return false. SQLite counts a matched row even if its value stays the same, so setting an equal
// amount still succeeds and is announced.
bool User::updateWallet(const std::string& assignments, const std::string& guard,
                        const char* column) {
    if (!db_->query(std::string("UPDATE `") + TABLE_USER + "` SET " + assignments + ofPlayer() +
                    guard) ||
        db_->changes() != 1) {
        return false;
    }
    announceAmount(column);
    return true;
}

// Amount and clock go into one statement, so neither can be stored without the other. Without a
// clock, `time` keeps its value.
bool User::storeFold(int n, std::optional<int64_t> clock) {
    std::string set = "`fold` = " + std::to_string(n);
    if (clock) {
        set += ", `time` = " + std::to_string(*clock);
    }
    return updateWallet(set, "", "fold");
}

int User::getGold() {
    return readInt(TABLE_USER, "gold");
}
int User::getYuanbao() {
    return readInt(TABLE_USER, "yuanbao");
}
int User::getFold() {
    return readInt(TABLE_USER, "fold");
}

bool User::setGold(int n) {
    return n >= 0 && updateWallet("`gold` = " + std::to_string(n), "", "gold");
}
bool User::setYuanbaoNum(int n) {
    return n >= 0 && updateWallet("`yuanbao` = " + std::to_string(n), "", "yuanbao");
}
bool User::setFoldNum(int n) {
    return n >= 0 && storeFold(n, std::nullopt);
}

// d may be negative; the guard refuses a result below 0 or above INT_MAX.
bool User::goldPlus(int d) {
    return updateWallet(plus("gold", d), staysInRange("gold", d), "gold");
}

// Refusing a negative d keeps a reduction from adding gold, and it also means that -d cannot
// overflow.
bool User::goldReduce(int d) {
    return d >= 0 && goldPlus(-d);
}

bool User::yuanbaoPlus(int d) {
    return updateWallet(plus("yuanbao", d), staysInRange("yuanbao", d), "yuanbao");
}

int User::FoldPlus(int d) {
    // Recovery counts from the moment stamina drops below the cap; a refused change leaves the
    // clock alone too, as both are one statement.
    const std::string cap = std::to_string(FOLD_RECOVERY_CAP);
    // SQLite evaluates every right-hand side against the row as it was before the UPDATE, so
    // `fold` here is the old amount although the same statement changes it. Going from the cap to
    // one below starts the clock; going from one below to two below leaves it running.
    const std::string clock = "`time` = CASE WHEN `fold` >= " + cap + " AND `fold` + " +
                              std::to_string(d) + " < " + cap + " THEN " +
                              std::to_string(custom::Clock::nowSeconds()) + " ELSE `time` END";
    return updateWallet(plus("fold", d) + ", " + clock, staysInRange("fold", d), "fold") ? 1 : 0;
}

// The payment runs first and grant only if it succeeded. When grant returns false the payment is
// rolled back with whatever grant wrote on this connection. A price of 0 still runs grant.
bool User::payYuanbao(int price, const std::function<bool()>& grant) {
    return price >= 0 && db_->transaction([&] { return yuanbaoPlus(-price) && grant(); });
}

void User::RecoverFold(int n) {
    if (n <= 0) {
        return;
    }
    // Recovery never lowers stamina bought or won beyond the cap.
    const std::string cap = std::to_string(FOLD_RECOVERY_CAP);
    // Two below the cap, n = 5 ends exactly at the cap. At or above it the guard matches no row,
    // so nothing is written or announced. The recovery clock is left as it is.
    updateWallet("`fold` = MIN(`fold` + " + std::to_string(n) + ", " + cap + ")",
                 " AND `fold` < " + cap, "fold");
}

// Grants the stamina earned since the stored moment, one point per full period. Nothing runs in
// the background here: the gain appears when this is called, however long ago the last call was.
void User::recoveryFold() {
    engine::VariantMap row = getUserValueData();
    const int fold = row["fold"].asInt();
    if (row.empty() || fold >= FOLD_RECOVERY_CAP) {
        return;
    }
    const int64_t now = custom::Clock::nowSeconds();
    const int64_t stored = row["time"].asInt64();
    if (stored > now) {
        // The clock was set back: count from now instead of waiting for the old moment.
        setRecoveryFoldTime();
        return;
    }
    // Integer division drops the unfinished period: after two and a half periods this is 2, and
    // the clock later moves on by those two only.
    const int64_t periods = (now - stored) / FOLD_RECOVERY_SECONDS;
    if (periods <= 0) {
        return;
    }
    // The minimum is taken in 64 bits before narrowing, so a very long absence cannot overflow the
    // int.
    const int target = static_cast<int>(std::min<int64_t>(fold + periods, FOLD_RECOVERY_CAP));
    // Only whole periods are consumed, so the part of one already elapsed still counts; at the
    // cap there is nothing left to count towards.
    const int64_t clock =
        target >= FOLD_RECOVERY_CAP ? now : stored + periods * FOLD_RECOVERY_SECONDS;
    storeFold(target, clock);
}

// Restarts the count from now without changing or announcing the stamina.
void User::setRecoveryFoldTime() {
    writeInt(TABLE_USER, "time", custom::Clock::nowSeconds());
}

int64_t User::getRecoveryFoldTime() {
    return playerValue(db_, TABLE_USER, "time").asInt64();
}

engine::VariantMap User::getUserRoleInfomation() {
    engine::VariantMap info;
    info["fold"] = engine::Variant(readInt(TABLE_USER, "fold"));
    info["yuanbao"] = engine::Variant(readInt(TABLE_USER, "yuanbao"));
    info["gold"] = engine::Variant(readInt(TABLE_USER, "gold"));
    return info;
}

// Returns the whole row in one read; an empty map means it could not be read, which initData uses
// to tell a failure from amounts of 0.
engine::VariantMap User::getUserValueData() {
    return db_->getRow(std::string("SELECT * FROM `") + TABLE_USER + "`" + ofPlayer())
        .asVariantMap();
}

void User::getUserInit() {
    announceAmount("gold");
}

int User::getBGM() {
    return readInt(TABLE_SETTING, "bgm");
}
int User::getSE() {
    return readInt(TABLE_SETTING, "se");
}
int User::getFree() {
    return readInt(TABLE_SETTING, "free");
}
// Music is told the volume only after the write was accepted, so it does not keep a value the
// database refused. setSE works the same way.
void User::setBGM(int v) {
    if (writeInt(TABLE_SETTING, "bgm", v)) {
        Music::getInstance()->keepBGMVolume(v);
    }
}
void User::setSE(int v) {
    if (writeInt(TABLE_SETTING, "se", v)) {
        Music::getInstance()->keepSEVolume(v);
    }
}
void User::setFree(int v) {
    writeInt(TABLE_SETTING, "free", v);
}

// Switching on sets the default volume, not the one in use before the sound was switched off.
void User::setSoundEffect(bool flag) {
    setSE(flag ? DEFAULT_SOUND_VOLUME : 0);
}

// guide_ is the in-memory copy that initData loads at start; the table stores the flag as 1 or 0.
void User::setGuide(bool flag) {
    guide_ = flag;
    writeInt(TABLE_SETTING, "guide", flag ? 1 : 0);
}

void User::setDate() {
    setDate(todayAs("%Y-%m-%d"));
}
// The argument is ignored; today's date is stored whatever is passed.
void User::setDate(int64_t) {
    setDate();
}

void User::setDate(const std::string& text) {
    setPlayerValue(db_, TABLE_USER, "date", custom::sqlQuote(text));
}

std::string User::getDate() {
    return readUserText("date");
}

void User::setLoginDate() {
    setPlayerValue(db_, TABLE_USER, "login", custom::sqlQuote(todayAs("%Y-%m-%d")));
}

std::string User::getLoginDate() {
    return readUserText("login");
}
// Ignores its argument and returns today without dashes, such as 20240309. setDate and
// setLoginDate store 2024-03-09, so the two forms cannot be compared as text.
std::string User::getTimeDate(int64_t) {
    return todayAs("%Y%m%d");
}

void User::setName(const std::string& text) {
    // The cached name follows only when a row really changed. changes() must be read directly
    // after the UPDATE, before another statement replaces its count.
    if (setPlayerValue(db_, TABLE_USER, "name", custom::sqlQuote(text)) && db_->changes() == 1) {
        name_ = text;
    }
}

int User::getNewHandProgress() {
    // `newhand` is read and written without a uid condition, unlike the per-player tables, so the
    // two updates below touch whatever rows it holds.
    return db_->getOne(std::string("SELECT `progress` FROM `") + NEWHAND + "` LIMIT 1").asInt();
}

void User::addNewHandProgress() {
    db_->query(std::string("UPDATE `") + NEWHAND + "` SET `progress` = `progress` + 1");
}

// -1 marks the end; a later addNewHandProgress would turn it back into 0.
void User::endNewHand() {
    db_->query(std::string("UPDATE `") + NEWHAND + "` SET `progress` = -1");
}

// The bounds check protects the column array. An unknown mark reads as 0, the same as a mark not
// set.
int User::getNewHandbyMark(int mark) {
    if (mark < 0 || mark >= NEWHAND_MARK_COUNT) {
        return 0;
    }
    return readInt(USER_NEWHAND, kMarkColumns[mark]);
}

void User::setNewHandbyMark(int mark, int v) {
    if (mark < 0 || mark >= NEWHAND_MARK_COUNT) {
        return;
    }
    const char* column = kMarkColumns[mark];
    // The defeat counter counts up whatever value is passed.
    const std::string value =
        mark == gamefailnum ? std::string("`") + column + "` + 1" : std::to_string(v);
    // For the defeat counter the value is an expression, so SQLite adds one to the stored count
    // and no separate read is needed.
    setPlayerValue(db_, USER_NEWHAND, column, value);
}

// An UPDATE does not create a row, so this value and the two below are kept only if their tables
// already hold the player's row; reading without one gives 0.
void User::setUserZhanli(int v) {
    writeInt(USER_ZHANLI, "value", v);
}
int User::getUserZhanli() {
    return readInt(USER_ZHANLI, "value");
}
void User::setUserChuzhengBuyChariot(int v) {
    writeInt(CHUZHENG_BUYCHARIOT, "value", v);
}
int User::getUserChuzhengBuyChariot() {
    return readInt(CHUZHENG_BUYCHARIOT, "value");
}
void User::setUserFirstInqianghua(int v) {
    writeInt(USER_FIRST_INQIANGHUA, "value", v);
}
int User::getUserFirstInqianghua() {
    return readInt(USER_FIRST_INQIANGHUA, "value");
}

namespace {

const char* const CREATE_ACCOUNT = "user.php?ac=createAccount";
const char* const QUICK_LOGIN = "user.php?ac=quicklogin";

}  // namespace

// The reply handler asks for the instance when the reply arrives instead of capturing this one,
// which may have been destroyed through SingletonRegistry by then. login does the same.
void User::createAccount() {
    GameServer::post(CREATE_ACCOUNT, {{"from", 0}},
                     [](const std::string& body) { getInstance()->createAccountCallback(body); });
}

// The account fields are read from the reply but not stored; only the verdict is returned.
bool User::createAccountCallback(const std::string& body) {
    ServerReply reply(body, CREATE_ACCOUNT);
    if (reply.has(reply.root(), "request")) {
        const ServerReply::Value& request = reply.object(reply.root(), "request");
        reply.text(request, "account");
        reply.text(request, "passwd");
    }
    return reply.ok();
}

void User::login() {
    GameServer::post(QUICK_LOGIN,
                     {{"account", BRIMEL_LOGIN_ACCOUNT}, {"passwd", BRIMEL_LOGIN_PASSWORD}},
                     [](const std::string& body) { getInstance()->loginCallback(body); });
}

// The reply must contain "code", but its value is not examined.
bool User::loginCallback(const std::string& body) {
    ServerReply reply(body, QUICK_LOGIN);
    return reply.ok() && reply.has(reply.root(), "code");
}

}  // namespace data
