#pragma once

#include <string>

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The battle row of the stage being fought and what the battle derives from it: the enemy
// generals' stats, the enemy groups with their provisions cost and delay, and the speed-up and
// auto-battle switches. A missing row reads as empty: every value 0, every group [0, 0].
class Battle : public Singleton<Battle> {
    friend class Singleton<Battle>;

  public:
    static const char* const TABLE_BATTLE_NORMAL;
    static const char* const TABLE_BATTLE_HARD;
    static const char* const TABLE_BATTLE_NEW_NORMAL;
    static const char* const TABLE_BATTLE_NEW_HARD;
    static const char* const TABLE_BATTLE_NEW3;
    static const char* const TABLE_BATTLE_SETTING;
    // Tables this class names but never reads.
    static const char* const TABLE_BATTLE_NORMAL_DATA;
    static const char* const TABLE_BATTLE_HARD_DATA;
    static const char* const TABLE_USER_BARRIER;

    // Makes the row of that stage (difficulty 0 normal, 1 hard) the current battle row.
    void getBattleByID(int stageId, int difficulty);
    engine::VariantMap getCurrentData() const { return current_; }
    // Enemy general k of the current row: "blood", "attack", "defense" (floats, the stage's
    // percentages applied), "photoname" and "gid".
    engine::VariantMap getLevelGeneralById(int k);
    // The six enemy groups of the stage at data::Level's difficulty, each
    // [id1 (text), ..., idN, cd sum, food sum].
    engine::VariantVector getNewBattleByID(int stageId);
    // The twelve columns of battle_new3, each a list of groups, each a list of item texts.
    engine::VariantVector getNewBattle3ByID(int stageId);

    int getJiaSu();
    int getZiDong();
    void setJiaSu(int v);
    void setZiDong(int v);

    // Brings the two stage tables up to date from their schema and seed files.
    void init();

  private:
    Battle();

    // One group text: every "/" ends a soldier id; text after the last "/" is ignored.
    engine::VariantVector parseGroup(const std::string& text);
    int settingOf(const char* column);
    void setSetting(const char* column, int v);

    DBSqlite* db_;
    engine::VariantMap current_;
};

}  // namespace data
