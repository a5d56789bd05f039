#pragma once

#include <string>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Lineup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "growth/GeneralDevelop.h"
#include "support/ScreenTest.h"

namespace growth_test {

// General 2 is of quality 1, general 1 of quality 2.
inline constexpr int QUALITY_1_GID = 2;
inline constexpr int QUALITY_2_GID = 1;

// The general development screen in a running scene on the game's 16:9 visible area, with
// helpers that give the player generals and read the list.
class GrowthFixture : public screen_test::ScreenTest {
  protected:
    // A new general of `gid` at `level`; its player-general id.
    static int own(int gid, int level = 1) {
        data::General* generals = data::General::getInstance();
        const int id = generals->UserGeneralPlus(gid, 1);
        generals->setGeneralLevel(id, level);
        return id;
    }
    static int ownInLineup(const char* slot, int gid, int level = 1) {
        const int id = own(gid, level);
        data::Lineup::getInstance()->setLineup(slot, id);
        return id;
    }

    GeneralDevelop* openDevelop() {
        if (dev) {
            dev->removeFromParent();
        }
        dev = GeneralDevelop::create();
        scene()->addChild(dev);
        step(FRAME);
        return dev;
    }
    engine::ListView* list() const {
        return seekChildByNameWithRetType<engine::ListView>(dev, "ListView");
    }
    engine::Node* node(const std::string& name) const { return seekChildByName(dev, name); }
    static std::string textIn(engine::Node* root, const std::string& name) {
        auto* label = seekChildByNameWithRetType<engine::Text>(root, name);
        return label ? label->getString() : "<none>";
    }
    std::string text(const std::string& name) const { return textIn(dev, name); }
    // The row (whole or small) tagged with general `id`; null when the list shows none.
    engine::Node* rowOf(int id) const {
        for (engine::Widget* item : list()->getItems()) {
            engine::Node* row = item->getChildByName("item");
            if (!row) {
                continue;
            }
            if (row->getTag() == id && !row->getChildByName("item")) {
                return row;
            }
            for (engine::Node* small : row->getChildren()) {
                if (small->getName() == "item" && small->getTag() == id) {
                    return small;
                }
            }
        }
        return nullptr;
    }
    static bool shown(engine::Node* root, const std::string& name) {
        engine::Node* found = seekChildByName(root, name);
        return found && found->isVisible();
    }
    template <class T>
    int childrenOf(engine::Node* parent) const {
        int count = 0;
        for (engine::Node* child : parent->getChildren()) {
            count += dynamic_cast<T*>(child) != nullptr;
        }
        return count;
    }

    GeneralDevelop* dev = nullptr;
};

}  // namespace growth_test
