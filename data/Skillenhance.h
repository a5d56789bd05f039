#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Memories.h"
#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// Combination skills: passive bonuses the player activates and raises level by level (1 to 6)
// by consuming owned generals and paying gold. `skillenhance` defines each level, its `cid`
// names the generals that reaching it consumes (`skillenhance_general`), `skillenhance_name`
// lists the skills and `user_skill_enhance` holds the player's level of each (0: not active).
class Skillenhance : public Singleton<Skillenhance>, public custom::Memories {
    friend class Singleton<Skillenhance>;

  public:
    static const char* const TABLE_SKILLENHANCE;
    static const char* const TABLE_SKILLENHANCE_GENERAL;
    static const char* const TABLE_SKILLENHANCE_NAME;
    static const char* const TABLE_USER_SKILL_ENHANCE;

    // The row of (seid, level), read afresh; an empty map when there is none.
    engine::VariantMap getSkillenhanceData(int seid, int level);
    int getCidBySeidAndLevel(int seid, int level);
    int getSkillenhanceCoin(int seid, int level);
    float getSkillenhanceCoe(int seid, int level);
    // The bonus of the skill at the player's level (what the battle calls coe(seid)); 0 for a
    // skill not activated.
    float getPlayerCoe(int seid);
    int getSeidByCid(int cid);
    // The level of the skill's first row in table order.
    int getSkillenhanceLevel(int seid);
    // The player's level of the skill; 0 when not activated.
    int getLevelBySkillSeid(int seid);
    void UpgradeSkillenhance(int seid);
    // The generals reaching the level of `cid` consumes: maps {"gid", "num"}.
    engine::VariantVector getGeneralbyCid(int cid);
    // Every skill in table order with "skillenhance" (its next level's row) and
    // "skillenhancegeneral" (that level's generals); empty for a skill at its last level.
    engine::VariantVector getSkillenhanceName();
    // The seid of every combination skill, in table order: the positions the home scene's
    // fighting capacity reads, without building each skill's next level.
    std::vector<int> getSkillenhanceSeids();
    // Raises the skill one level, consuming the generals of `cid` from outside the line-up and
    // the next level's gold (none in the guide). Refusals change nothing: past the last level,
    // "UPGRADE_ZUHESKILL_GOLDSHRT" for gold, "UPGRADE_ZUHESKILL_FAILED" naming the line-up slots
    // whose generals would be needed.
    void setUpgradeSkillEnhance(int seid, int cid, bool newhand);
    // Brings the player's levels and the two definition tables up to date.
    void init();
    // The player's level of every skill with a row, by seid, in one read.
    std::map<int, int> playerLevels();

    // Reply parsers of game-server actions that no request issues; each returns false when it
    // refused the reply. A reply with "data" to the skill list sends "GET_ALL_SKILLENHANCE"; the
    // upgrade and the upgrade conditions keep nothing.
    bool updateAllSkillEnhanceCallback(const std::string& body);
    bool setUpgradeSkillEnhanceCallback(const std::string& body);
    bool updateUpgradeConditionsCallback(const std::string& body);

  private:
    Skillenhance();

    void storeLevel(int seid, int level);

    DBSqlite* db_;
    engine::VariantVector requiredGenerals_;
};

}  // namespace data
