#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/UIHelpers.h"
#include "data/Fragment.h"
#include "data/General.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "growth/GeneralBook.h"
#include "growth/GeneralBookPop.h"
#include "support/ScreenTest.h"

namespace growth_test {

// Quality 1 (10 fragments and 1,000 gold a compose, 50 gold a fragment) and quality 2 (20, 3,000
// and 100); general 1 drops in stages 101 and 201, general 51 in none.
inline constexpr int GID_Q1 = 2;
inline constexpr int GID_Q2 = 1;
inline constexpr int GID_NO_DROPS = 51;

// The generals' catalogue and its pop-ups in a running scene on the game's visible area.
class BookFixture : public screen_test::ScreenTest {
  protected:
    static void holdFragments(int gid, int count) {
        data::Fragment::getInstance()->insertFragment(gid, count);
    }
    static int held(int gid) { return data::Fragment::getInstance()->getFragmentNumByGid(gid); }

    GeneralBook* openBook() {
        book = GeneralBook::create();
        scene()->addChild(book);
        step(0.5f);
        return book;
    }
    engine::ListView* list() const {
        return seekChildByNameWithRetType<engine::ListView>(book, "ListView");
    }
    // Icon i of the grid: row i / 7, tagged i.
    engine::Node* icon(int i) const {
        engine::Widget* row = list()->getItem(i / GeneralBook::ICONS_PER_ROW);
        return row ? row->getChildByTag(i) : nullptr;
    }
    // Taps icon i and lets its pop-up drop in.
    GeneralBookPop* openIcon(int i) {
        tap(icon(i));
        step(0.5f);
        return child<GeneralBookPop>(book);
    }

    static std::string textIn(engine::Node* root, const std::string& name) {
        auto* label = seekChildByNameWithRetType<engine::Text>(root, name);
        return label ? label->getString() : "<none>";
    }
    static bool shown(engine::Node* root, const std::string& name) {
        engine::Node* found = seekChildByName(root, name);
        return found && found->isVisible();
    }
    // The last child of that kind; null when there is none.
    template <class T>
    static T* child(engine::Node* parent) {
        T* found = nullptr;
        for (engine::Node* node : parent->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(node)) {
                found = typed;
            }
        }
        return found;
    }
    template <class T>
    static int childrenOf(engine::Node* parent) {
        int count = 0;
        for (engine::Node* node : parent->getChildren()) {
            count += dynamic_cast<T*>(node) != nullptr;
        }
        return count;
    }
    // The values reported for a counted analytics event, in order.
    std::vector<std::string> counted(const std::string& event) const {
        std::vector<std::string> values;
        for (const auto& call : analytics()) {
            if (call.name == "eventWithAttributesString" && call.args.size() == 3 &&
                call.args[0] == event) {
                values.push_back(call.args[2]);
            }
        }
        return values;
    }

    GeneralBook* book = nullptr;
};

}  // namespace growth_test
