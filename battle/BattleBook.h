#pragma once

#include <map>
#include <utility>

#include "engine/base/Variant.h"

// The soldier rows and the combination-skill bonuses the battle's units read as they spawn and
// are hit, looked up once per battle: a group of N kinds brings N × N soldiers, the frame reads
// no table, and no table they come from changes while a battle runs. Each battle starts a fresh
// book, so a bonus raised between battles counts.
class BattleBook {
  public:
    // The book of the running battle (or of the units under test).
    static BattleBook& current();
    // Forgets every row and bonus: the next soldier reads them anew.
    static void startBattle();

    // The `ssoldier` row when `large`, else the `soldier` row; empty when there is none.
    const engine::VariantMap& row(int id, bool large);
    // coe(seid): the combination skill's bonus at the player's level.
    float coe(int seid);

  private:
    std::map<std::pair<bool, int>, engine::VariantMap> rows_;
    std::map<int, float> coes_;
};
