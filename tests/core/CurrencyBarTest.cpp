/*
 * Checks that a balance bar copies three of the user's balances into named text nodes and then
 * keeps them current. The bar is bound to its texts by init, filled by refresh and tied to a
 * listener owner by follow, in that order. After that, changes to the user record must reach the
 * texts without another refresh.
 */
#include "core/CurrencyBar.h"

#include <gtest/gtest.h>

#include "core/Event.h"
#include "data/User.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "support/DataFixture.h"

namespace {

// A screen in miniature: three balance texts under one root, and the listeners' owner.
class BarOwner : public custom::Event {
  public:
    BarOwner() {
        // Holds the tree for as long as the owner lives; the destructor's release gives this
        // reference back, so the two must stay paired.
        root->retain();
        for (const char* name : {"gold", "stamina", "yuanbao"}) {
            engine::Text* text = engine::Text::create("-", "", 20);
            text->setName(name);
            root->addChild(text);
        }
    }
    ~BarOwner() override { root->release(); }

    std::string shown(const char* name) const {
        // The cast is unchecked, so the name must be one of the texts made in the constructor.
        return static_cast<engine::Text*>(root->getChildByName(name))->getString();
    }

    engine::Node* root = engine::Node::create();
    CurrencyBar bar;
};

class CurrencyBarTest : public data_test::DataFixture {};

TEST_F(CurrencyBarTest, FillsFromTheRecordThenFollowsEachBalance) {
    data::User* user = data::User::getInstance();
    ASSERT_TRUE(user->setGold(120));
    ASSERT_TRUE(user->setFoldNum(30));
    ASSERT_TRUE(user->setYuanbaoNum(7));
    BarOwner owner;
    ASSERT_TRUE(owner.bar.init(owner.root, {"gold", "stamina", "yuanbao"}));
    owner.bar.refresh();
    owner.bar.follow(owner);
    EXPECT_EQ(owner.shown("gold"), "120");
    EXPECT_EQ(owner.shown("stamina"), "30");
    EXPECT_EQ(owner.shown("yuanbao"), "7");

    ASSERT_TRUE(user->goldPlus(5));
    ASSERT_TRUE(user->yuanbaoPlus(-2));
    ASSERT_EQ(user->FoldPlus(1), 1);
    EXPECT_EQ(owner.shown("gold"), "125");
    EXPECT_EQ(owner.shown("stamina"), "31");
    EXPECT_EQ(owner.shown("yuanbao"), "5");

    // A name the bar was not given must leave all three texts alone.
    owner.bar.show("lottery", 9);
    EXPECT_EQ(owner.shown("gold"), "125");
    EXPECT_EQ(owner.shown("stamina"), "31");
    EXPECT_EQ(owner.shown("yuanbao"), "5");
}

TEST_F(CurrencyBarTest, RefusesALayoutWithoutOneOfItsTexts) {
    BarOwner owner;
    owner.root->addChild(engine::Node::create());
    // This child exists but is no Text, so the second init below must fail on the node's type, not
    // on its absence.
    owner.root->getChildren().back()->setName("notText");
    EXPECT_FALSE(owner.bar.init(owner.root, {"gold", "missing", "yuanbao"}));
    EXPECT_FALSE(owner.bar.init(owner.root, {"gold", "stamina", "notText"}));
}

}  // namespace
