#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Event.h"
#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

struct userTag {
    int uid;
    std::string name;
    int gold;
    int yuanbao;
};

// The one local player's record: wallet (gold, yuanbao, stamina "fold"), the stamina recovery
// clock, dates, sound and guide settings, the guide progress and its 24 marks. Every change is
// written at once. Nothing of the wallet is kept here: each change is one guarded statement on
// the stored row, refused (nothing written, nothing sent, false) when the result would be
// negative or beyond an int, and its change event goes out once the unit it is part of commits,
// carrying the amount stored then; an undone unit sends none.
class User : public Singleton<User>, public custom::Event {
    friend class Singleton<User>;

  public:
    // The guide marks; each number picks a column of `user_newhand`.
    enum NewHandMark {
        firstchose,
        firstmain,
        firstbattle,
        firstbattleresult,
        firsttask,
        firstlottery,
        firstlineup,
        firstshop,
        secondbattle,
        firstgeneraluprade,
        secondshop,
        secondlottery,
        firstgeneralskill,
        firstchariotdeveloper,
        gamefailnum,
        gamefirstcollect,
        isfirstgeneralbook,
        ismainend,
        issecondbattle,
        issecondlineup,
        isendskill,
        thirdBattle,
        leftcao,
        rightcao,
        NEWHAND_MARK_COUNT
    };

    static const userTag DEFAULT_USER_DATA;
    // uid, bgm, se, guide, free.
    static const int DEFAULT_SETTING_DATA[5];

    static const char* const TABLE_USER;
    static const char* const TABLE_SETTING;
    static const char* const USER_NEWHAND;
    static const char* const NEWHAND;
    static const char* const USER_ZHANLI;
    static const char* const CHUZHENG_BUYCHARIOT;
    static const char* const USER_FIRST_INQIANGHUA;

    // Stamina recovered by time stops here; purchases and rewards may go beyond.
    static constexpr int FOLD_RECOVERY_CAP = 120;
    static constexpr int FOLD_RECOVERY_SECONDS = 300;
    // `se` written when effects are switched on.
    static constexpr int DEFAULT_SOUND_VOLUME = 50;

    // Wallet. Amounts set or taken are never negative; deltas may be.
    int getGold();
    int getYuanbao();
    int getFold();
    bool setGold(int n);
    bool setYuanbaoNum(int n);
    bool setFoldNum(int n);
    bool goldPlus(int d);
    // Takes d gold; a negative d is refused.
    bool goldReduce(int d);
    bool yuanbaoPlus(int d);
    // 1 when stamina was written, 0 when refused or not stored.
    int FoldPlus(int d);
    // A purchase for yuanbao: takes `price` and runs `grant` in the same unit, so that both are
    // kept or, when either is refused or cannot be stored, neither. False for a negative price.
    bool payYuanbao(int price, const std::function<bool()>& grant);
    void RecoverFold(int n);
    void recoveryFold();
    void setRecoveryFoldTime();
    int64_t getRecoveryFoldTime();
    engine::VariantMap getUserRoleInfomation();
    engine::VariantMap getUserValueData();
    void getUserInit();

    // Settings.
    int getBGM();
    int getSE();
    int getFree();
    void setBGM(int v);
    void setSE(int v);
    void setFree(int v);
    void setSoundEffect(bool flag);
    void setGuide(bool flag);
    bool getGuide() const { return guide_; }

    // Dates (local time) and name.
    void setDate();
    void setDate(int64_t seconds);
    void setDate(const std::string& text);
    std::string getDate();
    void setLoginDate();
    std::string getLoginDate();
    std::string getTimeDate(int64_t seconds);
    // The name is kept once it is stored; a name that cannot be stored changes nothing.
    void setName(const std::string& text);
    const std::string& getName() const { return name_; }

    // Guide.
    int getNewHandProgress();
    void addNewHandProgress();
    void endNewHand();
    int getNewHandbyMark(int mark);
    void setNewHandbyMark(int mark, int v);

    // One-value flags.
    void setUserZhanli(int v);
    int getUserZhanli();
    void setUserChuzhengBuyChariot(int v);
    int getUserChuzhengBuyChariot();
    void setUserFirstInqianghua(int v);
    int getUserFirstInqianghua();

    // Game-server account actions, which no screen issues; their replies keep nothing. The
    // login name and password are build settings and are never logged. A handler returns false
    // when it refused the reply.
    void createAccount();
    bool createAccountCallback(const std::string& body);
    void login();
    // True when the reply carries a "code".
    bool loginCallback(const std::string& body);

  private:
    User();

    void initData();
    // Each creates its table (`user`, `user_setting`) when missing and seeds it when empty.
    void initUserData();
    void initSettingData();
    void initTable(const char* table, const std::string& seedSql);

    std::string readUserText(const char* column);
    int readInt(const char* table, const char* column);
    bool writeInt(const char* table, const char* column, int64_t value);
    // Runs one UPDATE of the player's `user` row; true when it changed that row, and then the
    // change event of `column` is announced.
    bool updateWallet(const std::string& assignments, const std::string& guard, const char* column);
    // The change event of a wallet column, with the amount stored when it goes out.
    void announceAmount(const char* column);
    // Writes stamina, and the recovery clock with it in the same statement when given.
    bool storeFold(int n, std::optional<int64_t> clock);

    DBSqlite* db_;
    std::string name_;
    bool guide_ = true;
};

}  // namespace data
