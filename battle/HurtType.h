#pragma once

// The kind of a hit handed to a unit's hurt or hpReduce.
enum class HurtType {
    PLAIN = 0,
    // Counted for missions: a helper soldier's hit, or a hit by a soldier in a fury.
    COUNTED = 1,
    // Skill damage.
    SKILL = 2,
};
