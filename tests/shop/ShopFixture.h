/*
 * Gives the shop tests a common base that puts a screen into a running scene, sets and reads the
 * user's balances, and collects what the screen shows and reports. show() clears the analytics
 * calls made while building, so reports() read afterwards covers only what came later. The balance
 * helpers go straight to the user singleton, while the lookup helpers read the node tree.
 */
#pragma once

#include <string>
#include <vector>

#include "core/UIHelpers.h"
#include "data/User.h"
#include "engine/scene/Label.h"
#include "engine/ui/Text.h"
#include "sdk/MobClickCpp.h"
#include "support/ScreenTest.h"

namespace shop_test {

// A screen of the shop in a running scene, after its slide in, with the analytics calls of its
// building forgotten.
class ShopFixture : public screen_test::ScreenTest {
  protected:
    template <class Screen>
    Screen* show(Screen* screen) {
        // A null screen is recorded as a failure but still returned, so a caller that uses the
        // pointer has to allow for it.
        EXPECT_NE(screen, nullptr);
        if (screen) {
            scene()->addChild(screen);
        }
        step(0.5f);
        umeng::MobClickCpp::clearCalls();
        return screen;
    }

    static void yuanbao(int n) { data::User::getInstance()->setYuanbaoNum(n); }
    static int yuanbao() { return data::User::getInstance()->getYuanbao(); }
    static int gold() { return data::User::getInstance()->getGold(); }

    // Matches derived classes too, so asking for a base type returns all its kinds, in child
    // order.
    template <class T>
    static std::vector<T*> childrenOf(engine::Node* parent) {
        std::vector<T*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* one = dynamic_cast<T*>(child)) {
                found.push_back(one);
            }
        }
        return found;
    }
    // The floating texts shown over `screen`.
    static std::vector<std::string> toasts(engine::Node* screen) {
        std::vector<std::string> texts;
        for (engine::Label* label : childrenOf<engine::Label>(screen)) {
            texts.push_back(label->getString());
        }
        return texts;
    }
    static std::string textOf(engine::Node* root, const std::string& name) {
        auto* text = seekChildByNameWithRetType<engine::Text>(root, name);
        // A missing node yields a text that fails the comparison instead of a null dereference.
        return text ? text->getString() : "(none)";
    }
    // The purchase reports: buy, pay and the counted events.
    static std::vector<umeng::MobClickCpp::Call> reports() {
        std::vector<umeng::MobClickCpp::Call> kept;
        for (const umeng::MobClickCpp::Call& call : umeng::MobClickCpp::calls()) {
            if (call.name == "buy" || call.name == "pay" ||
                call.name == "eventWithAttributesString") {
                kept.push_back(call);
            }
        }
        return kept;
    }
};

}  // namespace shop_test
