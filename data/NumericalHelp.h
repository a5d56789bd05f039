#pragma once

namespace data {

// The game's balance formulas. The arithmetic of each (integer, single or double precision, where
// it truncates) decides the numbers the player sees, so it is kept exactly as written here.
class NumericalHelp {
  public:
    // Selector of the attribute formulas: hit points, attack, defence.
    enum Attribute { BLOOD = 0, ATTACK = 1, DEFENSE = 2 };

    static int generalFightingCapacity(int blood, int attack, int defense);
    static int assistantFightingCapacity(int blood, int attack, int defense);
    static int chariotFightingCapacity(int attack, int defense);

    // Gold of one level of a general of that quality at that level.
    static int generalRankUpgradeCaculate(int level, int quality);
    static int commonChariotUpgradeCaculate(int level);
    static int payedChariotUpgradeCaculate(int level);
    // The next multiple of 20 (chariots) or 10 (generals) above the level.
    static int chariotDirectUpMaxLevel(int level);
    static int generalDirectUpMaxLevel(int level);

    // Attack (1) or defence (2) of a chariot of that quality at that level.
    static int chariotAttributeCaculate(int cid, int level, int quality, int attribute);
    // Hit points (0), attack (1) or defence (2) of a general at that level.
    static int generalAttributeCaculate(int gid, int level, int attribute);

    NumericalHelp() = delete;
};

}  // namespace data
