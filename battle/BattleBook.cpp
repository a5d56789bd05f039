/*
 * Serves soldier rows and skill bonuses from two maps filled on demand: the first request asks the
 * data singleton and stores the answer, later ones return the stored entry.
 */
#include "battle/BattleBook.h"

#include "data/Skillenhance.h"
#include "data/Soldier.h"

BattleBook& BattleBook::current() {
    static BattleBook book;
    return book;
}

void BattleBook::startBattle() {
    // Assigning an empty book destroys the stored rows, so references from row() must not outlive
    // a battle.
    current() = BattleBook();
}

const engine::VariantMap& BattleBook::row(int id, bool large) {
    auto found = rows_.find({large, id});
    if (found == rows_.end()) {
        data::Soldier* soldiers = data::Soldier::getInstance();
        found = rows_
                    .emplace(std::make_pair(large, id),
                             large ? soldiers->getBigSoldierByID(id) : soldiers->getSoldierByID(id))
                    .first;
    }
    return found->second;
}

float BattleBook::coe(int seid) {
    auto found = coes_.find(seid);
    if (found == coes_.end()) {
        found = coes_.emplace(seid, data::Skillenhance::getInstance()->getPlayerCoe(seid)).first;
    }
    return found->second;
}
