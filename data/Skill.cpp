/*
 * Finds rows of the three skill tables by integer keys through the shared lookups and keeps no
 * rows of its own. The tables are brought up to date by init().
 */
#include "data/Skill.h"

#include <string>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "data/General.h"
#include "data/Shared.h"

namespace data {

const char* const Skill::TABLE_SKILL = "skill";
const char* const Skill::TABLE_SKILL_DATA = "skill_data";
const char* const Skill::TABLE_SKILL_ENEMY = "skill_enemy";

Skill::Skill() : db_(DBConnector::getInstance()->open("", false, false)) {}

engine::VariantMap Skill::getSkillByID(int sid) {
    return rowWhere(db_, TABLE_SKILL, "sid", sid);
}

engine::VariantMap Skill::getSkillDataBySid(int sid2) {
    return rowWhere(db_, TABLE_SKILL, "sid2", sid2);
}

// Goes from the general's row to its `skillid2` and looks that up as `sid2`. When the general has
// no row, the missing cell reads as 0 and the lookup runs with sid2 0.
engine::VariantMap Skill::getSkillByGID(int gid) {
    engine::VariantMap general = General::getInstance()->getGeneralByGID(gid);
    return getSkillDataBySid(general["skillid2"].asInt());
}

engine::VariantMap Skill::getSkillData(int sid, int quality) {
    return rowWhere(db_, TABLE_SKILL_DATA, {{"sid", sid}, {"quality", quality}});
}

engine::VariantMap Skill::getEnemySkillData(int sid) {
    return rowWhere(db_, TABLE_SKILL_ENEMY, "sid", sid);
}

void Skill::init() {
    for (const char* table : {TABLE_SKILL, TABLE_SKILL_DATA, TABLE_SKILL_ENEMY}) {
        upgradeTable(db_, table);
    }
}

}  // namespace data
