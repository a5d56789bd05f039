/*
 * Opens each sub-screen over the home scene, in two visible sizes and with guide mark 17 set, and
 * taps its back button. The tap must send exactly one GOTO_MAIN and leave the mark at 1, which
 * shows that it reached the button and did not end the guide.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/User.h"
#include "home/HomeFixture.h"
#include "shop/Chariot.h"
#include "shop/Coin.h"
#include "shop/LoginReward.h"
#include "shop/Mail.h"
#include "shop/Mission.h"
#include "shop/Shop.h"
#include "shop/Warehouse.h"

namespace {

// While the new player's guide runs, the home scene's "跳过引导" floats over every sub-screen in
// the top-right corner; a sub-screen's back button must lie clear of it.
class BackButtonsTest : public home_test::HomeFixture {};

TEST_F(BackButtonsTest, EachSubScreensBackButtonLeavesTheGuideRunning) {
    const struct {
        const char* screen;
        const char* back;
        // The lambdas return different screen types; std::function converts each to a Node
        // pointer.
        std::function<engine::Node*()> make;
    } cases[] = {
        {"warehouse", "gobackjia", [] { return Warehouse::create(); }},
        {"mail", "gobackjia", [] { return ::Mail::create(); }},
        {"missions", "Button_2", [] { return ::Mission::create(); }},
        {"login rewards", "Button_1", [] { return ::LoginReward::create(); }},
        {"shop", "gobackjia", [] { return Shop::create(); }},
        {"shop's gold tab", "gobackjia", [] { return Coin::create(); }},
        {"shop's chariot tab", "gobackjia", [] { return ::Chariot::create(); }},
    };
    for (Visible size : {Visible::GAME, Visible::EXAMPLES}) {
        useVisible(size);
        for (const auto& c : cases) {
            // The pointer is dropped together with the scene's children, since open() builds a new
            // home scene for each case.
            home = nullptr;
            scene()->removeAllChildren();
            // Set before open(), so the home scene comes up with the guide already running.
            data::User::getInstance()->setNewHandbyMark(17, 1);
            open();
            engine::Node* screen = c.make();
            home->addChild(screen, 2);
            step(0.5f);
            events.clear();
            events.listen(GOTO_MAIN);
            tap(seekChildByName(screen, c.back));
            EXPECT_EQ(events.of(GOTO_MAIN).size(), 1u) << c.screen;
            EXPECT_EQ(data::User::getInstance()->getNewHandbyMark(17), 1) << c.screen;
            // The next case registers its listener again, so this one has to go first.
            events.stopListening();
        }
    }
}

}  // namespace
