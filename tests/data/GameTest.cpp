/*
 * Buys goods through data::Game and checks what each purchase leaves behind: the balances, chariot
 * ownership, the events in order and the analytics call. The tests put the player's balance in
 * place through the User singleton, call Game and read the state back. The table-driven test
 * clears the event recorder between set-up and purchase, so the names it compares come from
 * buyGoods alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EventNames.h"
#include "data/Chariot.h"
#include "data/Game.h"
#include "data/User.h"
#include "support/DataFixture.h"

namespace {

using data_test::EventRecorder;

class GameTest : public data_test::DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        events.listen(YUANBAO_CHANGE);
        events.listen(GOLD_CHANGE);
        events.listen(BUY_GOODS_OVER);
    }
};

// Gold starts at 0 in each case, so goldAfter is also the gold gained. The payload is the value of
// the last BUY_GOODS_OVER, and events is the whole list of names in the order sent.
struct Purchase {
    int yuanbao;
    std::string type;
    int id;
    int yuanbaoAfter;
    int goldAfter;
    engine::VariantMap payload;
    std::vector<std::string> events;
};

TEST_F(GameTest, PurchasesPayBeforeTheyCreditAndAnnounceLast) {
    // Chariot 2 costs 300 yuanbao; chariot 1 is owned from the start; there is no chariot 99.
    const std::vector<std::string> refused = {BUY_GOODS_OVER};
    const std::vector<std::string> paidChariot = {YUANBAO_CHANGE, BUY_GOODS_OVER};
    const std::vector<std::string> paidGold = {YUANBAO_CHANGE, GOLD_CHANGE, BUY_GOODS_OVER};
    const engine::VariantMap fail = {{"result", "fail"}, {"type", "chariot"}};
    // The cases sit at the edges of the prices: gold 1 turns 60 yuanbao into 10 and 10000 gold, so
    // it costs 50, and 49 is refused. A gold purchase carries an empty payload whether it succeeds
    // or not; a chariot says success or fail.
    const Purchase cases[] = {
        {299, "chariot", 2, 299, 0, fail, refused},
        {300,
         "chariot",
         2,
         0,
         0,
         {{"result", "success"}, {"type", "chariot"}, {"chid", 2}, {"yuanbao", 0}},
         paidChariot},
        {5000, "chariot", 1, 5000, 0, fail, refused},
        {5000, "chariot", 99, 5000, 0, fail, refused},
        {60, "gold", 1, 10, 10000, {}, paidGold},
        {49, "gold", 1, 49, 0, {}, refused},
        {450, "gold", 2, 0, 100000, {}, paidGold},
        {449, "gold", 2, 449, 0, {}, refused},
        {5000, "gold", 3, 5000, 0, {}, refused},
        {5000, "prop", 1, 5000, 0, {}, refused},
        {5000, "Lieutenant", 2, 5000, 0, {}, refused},
    };
    // The cases share one database, so chariot 2 stays owned once bought; the 299 case has to come
    // first to be refused for its price alone.
    for (const Purchase& c : cases) {
        SCOPED_TRACE(c.type + " " + std::to_string(c.id) + " with " + std::to_string(c.yuanbao));
        data::User* user = data::User::getInstance();
        user->setGold(0);
        user->setYuanbaoNum(c.yuanbao);
        const bool ownedBefore = data::Chariot::getInstance()->isHaveChariotByCid(c.id);
        events.clear();

        data::Game::getInstance()->buyGoods(c.type, c.id);

        EXPECT_EQ(user->getYuanbao(), c.yuanbaoAfter);
        EXPECT_EQ(user->getGold(), c.goldAfter);
        EXPECT_EQ(events.names(), c.events);
        ASSERT_FALSE(events.of(BUY_GOODS_OVER).empty());
        EXPECT_EQ(events.of(BUY_GOODS_OVER).back().value, engine::Variant(c.payload));
        // Only a successful chariot purchase carries a chid, so this stays false for gold that was
        // paid for.
        const bool bought = c.payload.count("chid") != 0;
        if (c.type == "chariot") {
            EXPECT_EQ(data::Chariot::getInstance()->isHaveChariotByCid(c.id),
                      ownedBefore || bought);
        }
        if (bought) {
            // The balance announced is the one after the price was taken.
            EXPECT_EQ(events.of(YUANBAO_CHANGE).front().value.asInt(), c.yuanbaoAfter);
        }
    }
}

// 300 yuanbao pays for one chariot. The second call finds it owned and the balance at 0, so it
// must add no report.
TEST_F(GameTest, ChariotPurchaseIsReportedOnlyWhenItSucceeds) {
    data::User::getInstance()->setYuanbaoNum(300);
    data::Game::getInstance()->buyGoods("chariot", 2);
    data::Game::getInstance()->buyGoods("chariot", 2);

    int reports = 0;
    for (const auto& call : analytics()) {
        reports += call.name == "event" && !call.args.empty() && call.args[0] == "buy_chariot_num";
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(data::User::getInstance()->getYuanbao(), 0);
}

TEST_F(GameTest, RoleInfoIsACopyOfThePlayerRowTakenWhenAsked) {
    data::User::getInstance()->setGold(1234);
    data::Game* game = data::Game::getInstance();
    EXPECT_TRUE(game->getUserRoleInfomation().empty());

    game->updateUserRoleInfo();
    data::User::getInstance()->setGold(99);

    engine::VariantMap info = game->getUserRoleInfomation();
    EXPECT_EQ(info["gold"].asInt(), 1234);
    EXPECT_EQ(info["uid"].asInt(), 10001);
}

}  // namespace
