#pragma once

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// Row lookups in the skill tables. A general names its skill by `sid2` (the combination skill
// that strengthens it); the battle uses `sid`. A missing row gives an empty map.
class Skill : public Singleton<Skill> {
    friend class Singleton<Skill>;

  public:
    static const char* const TABLE_SKILL;
    static const char* const TABLE_SKILL_DATA;
    static const char* const TABLE_SKILL_ENEMY;

    engine::VariantMap getSkillByID(int sid);
    engine::VariantMap getSkillDataBySid(int sid2);
    engine::VariantMap getSkillByGID(int gid);
    engine::VariantMap getSkillData(int sid, int quality);
    engine::VariantMap getEnemySkillData(int sid);
    // Brings the three skill tables up to date from their schemas and seed files.
    void init();

  private:
    Skill();

    DBSqlite* db_;
};

}  // namespace data
