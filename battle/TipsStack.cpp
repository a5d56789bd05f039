/*
 * Assigns a unit's badges to numbered slots and holds a reference to each badge while it is
 * listed.
 */
#include "battle/TipsStack.h"

#include <algorithm>

#include "battle/BattleTips.h"

TipsStack::~TipsStack() {
    for (BattleTips* tip : tips_) {
        tip->release();
    }
}

void TipsStack::place(BattleTips* tip, const engine::Vec2& base, const engine::Vec2& step) {
    auto held = [this](int slot) {
        return std::any_of(tips_.begin(), tips_.end(),
                           [slot](BattleTips* listed) { return listed->getPos() == slot; });
    };
    int slot = 1;
    while (slot <= SLOTS && held(slot)) {
        ++slot;
    }
    // With slots 1 and 3 held, the search stops at 2, placed at base + step. A fifth badge shares
    // number 1, which then counts as held until both badges leave.
    if (slot > SLOTS) {
        slot = 1;
        tip->setPosition(engine::Vec2());
    } else {
        tip->setPosition(base + step * static_cast<float>(slot - 1));
    }
    tip->setPos(slot);
    tip->retain();
    tips_.push_back(tip);
}

void TipsStack::removeTagged(engine::Node* unit, int tag) {
    if (auto* tip = dynamic_cast<BattleTips*>(unit->getChildByTag(tag))) {
        remove(tip);
    }
}

void TipsStack::remove(BattleTips* tip) {
    // The list's reference keeps a listed badge alive through this detach; an unlisted one is only
    // detached.
    tip->removeFromParent();
    auto listed = std::find(tips_.begin(), tips_.end(), tip);
    if (listed != tips_.end()) {
        tips_.erase(listed);
        tip->release();
    }
}
