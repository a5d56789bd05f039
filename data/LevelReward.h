#pragma once

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The reward of a won stage: gold scaled by the stage-gold combination skill, random drops (a
// general's fragment on normal stages, a goods item on hard ones) and the battle's stamina cost.
// The last reward stays readable for the result screens.
class LevelReward : public Singleton<LevelReward> {
    friend class Singleton<LevelReward>;

  public:
    static const char* const TABLE_LEVEL_REWARD;
    // The combination skill whose coefficient raises stage gold.
    static constexpr int GOLD_SKILL = 112200;

    // Grants the reward of a won stage (difficulty 0 normal, else hard) and takes its stamina
    // (when the player has that much), as one unit: false, with nothing granted or taken and
    // an empty reward, when any part of it cannot be stored.
    bool getLevelReward(int difficulty, int stageId);
    int getGold() const { return gold_; }
    // The general ids (normal) or goods id (hard) that dropped, in drop order.
    engine::VariantVector getReward() const { return reward_; }
    // The stage's reward row; empty when there is none.
    engine::VariantMap getTips(int stageId);
    // A random row among those of that chapter with a non-zero out_num; null when there is none.
    engine::Variant getGeneralDataBybid(int bid);

  private:
    LevelReward();

    // Base gold × (1 + the skill coefficient), in single precision, truncated; -1 when that
    // is negative or beyond an int.
    static int scaledGold(int base);
    static void takeStamina(int cost);
    // One draw of 0 to 99 against a chance in percent.
    static bool drops(int chance);

    DBSqlite* db_;
    int gold_ = 0;
    engine::VariantVector reward_;
};

}  // namespace data
