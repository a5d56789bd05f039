#pragma once

#include "engine/base/Vec2.h"

// What the battle asks of the battle interface (the scene layer's child "panel") when an enemy
// silences a general skill: the interface silences one of its skill buttons for `seconds` and
// says where that button is, in world coordinates, so the enemy's flier can head there.
class SkillButtons {
  public:
    virtual ~SkillButtons() = default;
    virtual engine::Vec2 useJinYanSkill(int seconds) = 0;
};
