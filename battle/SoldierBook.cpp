/*
 * Caches soldier table rows and player skill coefficients on first request, so later lookups in
 * the same battle skip the data singletons; startBattle empties both caches.
 */
#include "battle/SoldierBook.h"

#include "data/Skillenhance.h"
#include "data/Soldier.h"

SoldierBook& SoldierBook::current() {
    static SoldierBook book;
    return book;
}

void SoldierBook::startBattle() {
    // Replacing the whole book drops its cached rows, so a reference returned by row must not be
    // used after this call.
    current() = SoldierBook();
}

const engine::VariantMap& SoldierBook::row(int id, bool large) {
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

float SoldierBook::coe(int seid) {
    auto found = coes_.find(seid);
    if (found == coes_.end()) {
        found = coes_.emplace(seid, data::Skillenhance::getInstance()->getPlayerCoe(seid)).first;
    }
    return found->second;
}
