// Money and items move once: every action that moves them is one unit, its change events follow
// the commit with the stored values, and a unit that cannot be stored whole changes nothing.
#include <climits>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DBSqlite.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/Table.h"
#include "data/Chariot.h"
#include "data/Fragment.h"
#include "data/Game.h"
#include "data/General.h"
#include "data/Goods.h"
#include "data/Level.h"
#include "data/Lineup.h"
#include "data/Lottery.h"
#include "data/Mail.h"
#include "data/Mission.h"
#include "data/Skillenhance.h"
#include "data/User.h"
#include "engine/event/EventListenerCustom.h"
#include "support/DataFixture.h"

namespace {

using data::User;
using data_test::EventRecorder;

// SetUp subscribes the recorder to these three for every test here, so an empty `events.records()`
// also proves that no balance change was told.
const EventRecorder::Name kBalanceEvents[] = {GOLD_CHANGE, YUANBAO_CHANGE, FOLD_CHANGE};

// Amounts are checked against the database rather than against the `User` object, because a
// balance kept in memory could differ from the stored one after a rollback. Tests compare three
// things: the stored rows, the events told, and what the next change starts from.
class MoneyMovesOnceTest : public data_test::DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        listenToBalances();
    }

    // Kept apart from SetUp because the sweep over all actions drops every listener between runs
    // and must subscribe to the balances again.
    void listenToBalances() {
        for (const EventRecorder::Name& name : kBalanceEvents) {
            events.listen(name);
        }
    }

    // Reads one value from the `user` table without going through `User`. The column name is
    // pasted into the statement, so it must be a plain column name, and the test relies on the
    // table holding a single player row.
    int stored(const char* column) {
        return db()->getOne(std::string("SELECT `") + column + "` FROM `user`").asInt();
    }

    // Every table play writes, row by row.
    std::map<std::string, engine::Variant> playerRows() {
        // Keyed by table name, with each table's rows in rowid order, so two results can be
        // compared with == and differ only where a row was really added, removed or changed.
        std::map<std::string, engine::Variant> rows;
        for (const std::string& table : Table::getInstance()->getTableNames()) {
            // Tables that play does not write are left out, which keeps the comparison to the
            // player's own state.
            if (Table::isPlayerTable(table)) {
                rows[table] = db()->getAll("SELECT * FROM `" + table + "` ORDER BY rowid");
            }
        }
        return rows;
    }

    // Each balance event tells the amount stored now.
    void expectBalanceEventsTellTheStoredAmounts() {
        const std::pair<custom::EventName<int>, const char*> columns[] = {
            {GOLD_CHANGE, "gold"}, {YUANBAO_CHANGE, "yuanbao"}, {FOLD_CHANGE, "fold"}};
        for (const auto& [name, column] : columns) {
            // Every recorded event is held against the final amount, not just the last one. An
            // action that changed gold twice and told the halfway balance would fail here.
            for (const EventRecorder::Record& record : events.of(name)) {
                EXPECT_EQ(record.value.asInt(), stored(column)) << name;
            }
        }
    }

    // The next credit counts from the stored balance and is told as stored.
    void expectTheNextCreditToBeRight() {
        // The base is read from the database on purpose. If an undone action left 4000 in memory
        // while 5000 is stored, the credit would store 4001 instead of 5001 and the check below
        // would catch it.
        const int gold = stored("gold");
        events.clear();
        ASSERT_TRUE(User::getInstance()->goldPlus(1));
        EXPECT_EQ(stored("gold"), gold + 1);
        ASSERT_EQ(events.of(GOLD_CHANGE).size(), 1u);
        EXPECT_EQ(events.of(GOLD_CHANGE).back().value.asInt(), gold + 1);
    }
};

// The generals a compose or a combination skill needs, and the player's gold, fragments and
// goods for the other actions.
void giveTheActionsWhatTheyNeed(DBSqlite* db) {
    // Amounts are set outright instead of added, so the actions start from known balances whatever
    // a fresh player owns.
    User* user = User::getInstance();
    user->setGold(5000);
    user->setYuanbaoNum(1000);
    user->setFoldNum(60);
    data::Fragment::getInstance()->insertFragment(1, 40);
    data::Goods::getInstance()->UserGoodsPlus(1, 10);
    // The skill rows belong together: skill 990100 at level 1 asks for combination 990101, which
    // needs one general 7, and the player's own level starts at 0. The general itself is granted
    // after the loop. Mission 1 is marked complete but unpaid so that its reward can be claimed.
    for (const char* statement :
         {"INSERT INTO `skillenhance` (`seid`, `level`, `cid`, `coin`, `effectcoe`, `summary`) "
          "VALUES (990100, 1, 990101, 1000, 0.5, 'a')",
          "INSERT INTO `skillenhance_general` (`cid`, `gid`, `num`) VALUES (990101, 7, 1)",
          "INSERT INTO `user_skill_enhance` (`seid`, `level`) VALUES (990100, 0)",
          "UPDATE `mission` SET `complete` = 1, `paid` = 0 WHERE `mid` = 1"}) {
        // A fatal assertion returns from this helper only; the calling test records the failure
        // but goes on running.
        ASSERT_TRUE(db->query(statement)) << statement;
    }
    data::General::getInstance()->UserGeneralPlus(7, 1);
}

// The same draws for every run of an action.
void scriptDraws() {
    // The formula spreads the draws over 0 to 100: k = 0, 1, 2, 3 gives 0, 37, 74, 10. As 37 and
    // 101 share no factor, the first 101 draws all differ, and then the sequence repeats.
    std::deque<long> draws;
    for (long k = 0; k < 200; ++k) {
        draws.push_back(k * 37 % 101);
    }
    // Must be called before each run. A draw that continued from an earlier run could grant
    // something else, and a complete result would then look like a partial one.
    custom::Random::script(draws);
}

// One entry of the sweep. `name` labels failures, `act` performs the action with fixed arguments,
// and the two event lists decide which checks apply when a write is refused.
struct Action {
    const char* name;
    std::function<void()> act;
    // The action's own events: those that may also tell a refusal, and those that only tell
    // success.
    std::vector<EventRecorder::Name> outcome;
    // These must stay silent when the action was undone, whereas an `outcome` event may still
    // arrive if its result says "fail".
    std::vector<EventRecorder::Name> successOnly;
};

// Each lambda looks up its objects when it runs, not when the list is built, so that no pointer
// obtained before a `restore()` is used after it. To cover another action that moves money or
// items, add an entry here; it must change at least one player table under the setup the sweep
// prepares.
std::vector<Action> moneyActions() {
    return {
        {"buy a chariot",
         [] { data::Game::getInstance()->buyGoods(ITEM_CHARIOT, 2); },
         {BUY_GOODS_OVER},
         {}},
        {"buy a gold pack",
         [] { data::Game::getInstance()->buyGoods(ITEM_GOLD, 1); },
         {BUY_GOODS_OVER},
         {}},
        {"buy stamina",
         [] {
             // The payment stands only if the callback returns true. `FoldPlus` reports success as
             // 1, so the comparison turns any other return value into a refusal that cancels the
             // 80 yuanbao.
             User* user = User::getInstance();
             user->payYuanbao(80, [user] { return user->FoldPlus(120) == 1; });
         },
         {},
         {}},
        {"buy a flash-sale general",
         [] {
             // `UserGeneralPlus` returns the id of the new general, and 0 is taken as a failed
             // grant, which cancels the payment.
             User::getInstance()->payYuanbao(
                 200, [] { return data::General::getInstance()->UserGeneralPlus(5) != 0; });
         },
         {},
         {}},
        {"sell a general",
         [] {
             // A sale takes the id of one owned general, not its gid. The id is assigned when the
             // general is granted, so it is looked up from the general 7 given in the setup.
             data::General* generals = data::General::getInstance();
             generals->saleGeneral(
                 generals->sameGeneralVec(7).at(0).asVariantMap().at("id").asInt());
         },
         {},
         {}},
        {"compose a general",
         [] { data::General::getInstance()->composeUserGeneralFragment(1, -10, 1000); },
         {},
         {AFTER_COMPOSE_FRAGMENT}},
        {"sell fragments",
         [] { data::General::getInstance()->saleUserGeneralFragment(1, 5); },
         {AFTER_SALE_FRAGMENT},
         {}},
        {"sell goods", [] { data::Goods::getInstance()->saleGood(1, 3); }, {AFTER_SALE_GOODS}, {}},
        {"draw once",
         [] { data::Lottery::getInstance()->beginLottery(1, false, 0); },
         {},
         {GET_LOTTERY_RESULTS}},
        {"draw ten times",
         [] { data::Lottery::getInstance()->beginLottery(10, false, 0); },
         {},
         {GET_SHICI_LOTTERY_RESULTS}},
        {"the guide's ten-draw",
         [] { data::Lottery::getInstance()->beginLottery(10, true, 0); },
         {},
         {GET_SHICI_LOTTERY_RESULTS}},
        {"raise a combination skill",
         [] { data::Skillenhance::getInstance()->setUpgradeSkillEnhance(990100, 990101, false); },
         {},
         {UPGRADE_ZUHESKILL_SUCCESS}},
        {"claim a mission's reward", [] { data::Mission::getInstance()->getPrice(1); }, {}, {}},
        {"claim a mission", [] { data::Mission::getInstance()->setcomplete(2); }, {}, {}},
        {"win a stage", [] { data::Level::getInstance()->endBattle(1); }, {GAME_WIN}, {}},
        {"develop a chariot",
         [] { data::Chariot::getInstance()->setChariotDevelop(1); },
         {},
         {SET_CHARIOT_DEVELOP}},
        {"store a mail",
         [] {
             // One mail with a single gold attachment, so that storing the reply has both a mail
             // and its attachment to keep together.
             data::Mail::getInstance()->storeMailReply(engine::VariantMap{
                 {"end_time", "2026-01-02 03:04:05"},
                 {"list", engine::VariantVector{engine::VariantMap{
                              {"id", "7"},
                              {"subject", "s"},
                              {"body", "b"},
                              {"attachement", engine::VariantVector{
                                                  engine::VariantMap{{"type", "gold"},
                                                                     {"key", "gold"},
                                                                     {"index", 0},
                                                                     {"name", "n"},
                                                                     {"num", 100}}}}}}}});
         },
         {},
         {RECEIVE_MAIL_SUCCESS}},
    };
}

// Each action first runs undisturbed to learn the complete result and the tables it touches. It
// then runs again once per touched table and operation with that write refused, and must end in
// exactly the state before or the complete state after.
TEST_F(MoneyMovesOnceTest, EveryActionHappensWholeOrNotAtAllWhicheverWriteIsRefused) {
    giveTheActionsWhatTheyNeed(db());
    // Fixes the count at exactly 10, since the grant in the setup adds to whatever the player
    // already had. The snapshot that follows is the state each later `restore()` returns to.
    ASSERT_TRUE(db()->query("UPDATE `user_goods` SET `num` = 10 WHERE `goods_id` = 1"));
    snapshot();

    for (const Action& action : moneyActions()) {
        SCOPED_TRACE(action.name);
        restore();
        // Taken after the restore, so that it describes the same starting point as every refused
        // run below.
        const auto before = playerRows();
        scriptDraws();
        action.act();
        const auto after = playerRows();
        std::vector<std::string> touched;
        for (const auto& [table, rows] : after) {
            if (before.at(table) != rows) {
                touched.push_back(table);
            }
        }
        // Without this check an action that did nothing would leave `touched` empty, skip every
        // refusal and pass untested.
        ASSERT_FALSE(touched.empty()) << "the action changes nothing";

        for (const std::string& table : touched) {
            bool undone = false;
            // An operation the action does not use on this table refuses nothing, and the action
            // then completes. That is why the state after is accepted as well as the state before.
            for (const char* operation : {"INSERT", "UPDATE", "DELETE"}) {
                SCOPED_TRACE(table + " " + operation);
                restore();
                // The player record tells the balances when it is made; that is not the action.
                User::getInstance();
                // Dropping the old listeners first keeps events of the previous action out of the
                // record and prevents the balance events from being recorded twice.
                events.stopListening();
                events.clear();
                listenToBalances();
                for (const EventRecorder::Name& name : action.outcome) {
                    events.listen(name);
                }
                for (const EventRecorder::Name& name : action.successOnly) {
                    events.listen(name);
                }
                // Comes after the restore and the creation of the player record, so that the
                // refusal meets only writes of the action itself.
                refuseWrites(table, operation);

                scriptDraws();
                action.act();

                const auto now = playerRows();
                // All player tables are compared, not just the refused one. Gold taken without the
                // item, or an item given without its cost, matches neither state.
                ASSERT_TRUE(now == before || now == after) << "the action was stored in part";
                expectBalanceEventsTellTheStoredAmounts();
                for (const EventRecorder::Name& name : action.outcome) {
                    for (const EventRecorder::Record& record : events.of(name)) {
                        const engine::VariantMap& told = record.value.asVariantMap();
                        // The outcome events carry different fields, so a balance is checked only
                        // where the event includes it.
                        if (told.count("gold") != 0) {
                            EXPECT_EQ(told.at("gold").asInt(), stored("gold"));
                        }
                        if (told.count("yuanbao") != 0) {
                            EXPECT_EQ(told.at("yuanbao").asInt(), stored("yuanbao"));
                        }
                        // An outcome may be told after a refusal, but with nothing stored it must
                        // not report success.
                        if (now == before && told.count("result") != 0) {
                            EXPECT_EQ(told.at("result").asString(), "fail");
                        }
                    }
                }
                if (now == before) {
                    // Remembers that at least one of the three operations really stopped the
                    // action; the check after the loop needs this.
                    undone = true;
                    for (const EventRecorder::Name& name : kBalanceEvents) {
                        EXPECT_TRUE(events.of(name).empty()) << name.text();
                    }
                    for (const EventRecorder::Name& name : action.successOnly) {
                        EXPECT_TRUE(events.of(name).empty()) << name.text();
                    }
                }
                // Must precede the credit, which itself writes the player's gold.
                allowWrites();
                expectTheNextCreditToBeRight();
            }
            // If a table is only updated, refusing INSERT and DELETE has no effect and the UPDATE
            // run must be the one that undoes the action. If none of the three does, the refused
            // write was ignored and the sweep proved nothing for this table.
            EXPECT_TRUE(undone) << "no refusal of " << table << " stopped the action";
        }
    }
}

// What probes of the data model found, each once as it was seen.

TEST_F(MoneyMovesOnceTest, AComposeWhoseGeneralCannotBeStoredCostsNothing) {
    User* user = User::getInstance();
    user->setGold(5000);
    data::Fragment::getInstance()->insertFragment(1, 40);
    // Gold and fragments can still be written, so their unchanged amounts show that the cost
    // depends on the general being stored.
    refuseWrites("user_general", "INSERT");
    events.listen(AFTER_COMPOSE_FRAGMENT);
    // Drops the event sent by `setGold`, so that the empty record below speaks of the compose
    // alone.
    events.clear();

    data::General::getInstance()->composeUserGeneralFragment(1, -10, 1000);

    EXPECT_EQ(stored("gold"), 5000);
    EXPECT_EQ(data::Fragment::getInstance()->getFragmentNumByGid(1), 40);
    EXPECT_TRUE(events.records().empty());
    allowWrites();
    // The credit must start from 5000. A balance in memory that had kept the cost would end below
    // 5100.
    user->goldPlus(100);
    EXPECT_EQ(stored("gold"), 5100);
}

TEST_F(MoneyMovesOnceTest, ACombinationSkillWhoseLevelCannotBeStoredCostsNothing) {
    giveTheActionsWhatTheyNeed(db());
    // The setup already holds a level 0 row for this skill, yet INSERT is the write refused: the
    // test relies on the raise storing its new level through an insert.
    refuseWrites("user_skill_enhance", "INSERT");
    events.clear();

    data::Skillenhance::getInstance()->setUpgradeSkillEnhance(990100, 990101, false);

    EXPECT_EQ(stored("gold"), 5000);
    // The general the combination needs must still be owned, since it is part of the cost along
    // with the gold.
    EXPECT_EQ(data::General::getInstance()->getGeneralNumbyGid(7), 1);
    EXPECT_TRUE(events.of(GOLD_CHANGE).empty());
    allowWrites();
    User::getInstance()->goldPlus(100);
    EXPECT_EQ(stored("gold"), 5100);
}

TEST_F(MoneyMovesOnceTest, ATenDrawWhoseGrantsCannotBeStoredIsNotPaid) {
    User::getInstance()->setYuanbaoNum(270);
    // A draw can give a general or fragments, and fragments may be a new row or a raised count.
    // All three writes are refused so that no kind of grant can succeed.
    refuseWrites("user_general", "INSERT");
    refuseWrites("user_general_fragment", "INSERT");
    refuseWrites("user_general_fragment", "UPDATE");
    events.listen(GET_SHICI_LOTTERY_RESULTS);
    events.clear();

    data::Lottery::getInstance()->beginLottery(10, false, 0);

    EXPECT_EQ(stored("yuanbao"), 270);
    // The result list lives in memory, where a database rollback does not reach it, so it has to
    // be checked separately.
    EXPECT_TRUE(data::Lottery::getInstance()->getLotteryResultsList().empty());
    EXPECT_TRUE(events.records().empty());
    // The draw counters belong to the same unit as the payment and must not advance for an unpaid
    // draw.
    EXPECT_EQ(stored("lotterynum"), 0);
    EXPECT_EQ(stored("tenlotterynum"), 0);
}

TEST_F(MoneyMovesOnceTest, AmountsAreRefusedWhereTheyWouldGoNegativeOrOverflow) {
    User* user = User::getInstance();
    data::Goods* goods = data::Goods::getInstance();
    data::Fragment* fragments = data::Fragment::getInstance();
    // `change` reports whether it was accepted, `amount` reads the value concerned, and `expected`
    // is that value afterwards. A refusal is written as an expected value equal to the one before.
    struct Case {
        const char* name;
        std::function<bool()> change;
        std::function<int()> amount;
        int expected;
    };
    const auto gold = [this] { return stored("gold"); };
    const auto yuanbao = [this] { return stored("yuanbao"); };
    const auto fold = [this] { return stored("fold"); };
    const auto goods4 = [goods] { return goods->getGoodsNumByGoodsid(4); };
    const auto fragments9 = [fragments] { return fragments->getFragmentNumByGid(9); };
    // The order matters, because the cases share one player. Goods go from 100 to INT_MAX first,
    // so that adding 1 more must then be refused; fragments are filled to INT_MAX before the
    // second grant overflows. INT_MIN is tried besides -500 because its negation does not fit in
    // an int.
    const Case cases[] = {
        {"a negative debit", [user] { return user->goldReduce(-500); }, gold, 100},
        {"the lowest debit", [user] { return user->goldReduce(INT_MIN); }, gold, 100},
        {"a credit beyond an int", [user] { return user->goldPlus(INT_MAX); }, gold, 100},
        {"a yuanbao credit beyond an int", [user] { return user->yuanbaoPlus(INT_MAX); }, yuanbao,
         100},
        {"a yuanbao debit below 0", [user] { return user->yuanbaoPlus(-101); }, yuanbao, 100},
        {"stamina beyond an int", [user] { return user->FoldPlus(INT_MAX) == 1; }, fold, 100},
        {"a negative balance set", [user] { return user->setGold(-1); }, gold, 100},
        {"goods up to an int", [goods] { return goods->UserGoodsPlus(4, INT_MAX - 100); }, goods4,
         INT_MAX},
        {"goods beyond an int", [goods] { return goods->UserGoodsPlus(4, 1); }, goods4, INT_MAX},
        {"a negative goods grant", [goods] { return goods->UserGoodsPlus(4, -1); }, goods4,
         INT_MAX},
        {"fragments up to an int", [fragments] { return fragments->insertFragment(9, INT_MAX); },
         fragments9, INT_MAX},
        {"fragments beyond an int", [fragments] { return fragments->insertFragment(9, INT_MAX); },
         fragments9, INT_MAX},
    };
    user->setGold(100);
    user->setYuanbaoNum(100);
    user->setFoldNum(100);
    ASSERT_TRUE(db()->query("UPDATE `user_goods` SET `num` = 100 WHERE `goods_id` = 4"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = c.amount();
        const bool changed = c.change();
        // The return value must agree with the effect: true exactly where the amount moves, so a
        // change refused but reported as done fails too.
        EXPECT_EQ(changed, c.expected != before);
        EXPECT_EQ(c.amount(), c.expected);
    }
}

TEST_F(MoneyMovesOnceTest, ASaleWhosePriceOverflowsSellsNothing) {
    // 2000 x 2147484 is 4294968000, beyond an int. Wrapped to 32 bits it would be 704, a
    // believable positive price, so a check for a negative total alone would let the sale through.
    ASSERT_TRUE(db()->query("UPDATE `goods` SET `price` = 2000 WHERE `goods_id` = 4"));
    ASSERT_TRUE(db()->query("UPDATE `user_goods` SET `num` = 2147484 WHERE `goods_id` = 4"));
    User::getInstance()->setGold(10);
    events.clear();

    EXPECT_FALSE(data::Goods::getInstance()->saleGood(4, 2147484));

    EXPECT_EQ(data::Goods::getInstance()->getGoodsNumByGoodsid(4), 2147484);
    EXPECT_EQ(stored("gold"), 10);
    EXPECT_TRUE(events.of(GOLD_CHANGE).empty());
}

TEST_F(MoneyMovesOnceTest, APurchaseIsPaidOnlyWithItsGrant) {
    User* user = User::getInstance();
    user->setYuanbaoNum(100);
    int grants = 0;
    // Both callbacks count their calls, which tells apart a grant that was tried and refused from
    // one that was not tried at all.
    const auto refused = [&] { return ++grants, false; };
    const auto granted = [&] { return ++grants, true; };
    events.clear();

    EXPECT_FALSE(user->payYuanbao(80, refused));
    EXPECT_FALSE(user->payYuanbao(101, granted));
    EXPECT_FALSE(user->payYuanbao(-1, granted));
    // Only the first payment reaches its callback. 101 exceeds the balance of 100 and -1 is not a
    // valid price, so both are turned down before anything is granted.
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(stored("yuanbao"), 100);
    EXPECT_TRUE(events.records().empty());

    EXPECT_TRUE(user->payYuanbao(80, granted));
    EXPECT_EQ(stored("yuanbao"), 20);
    ASSERT_EQ(events.of(YUANBAO_CHANGE).size(), 1u);
    EXPECT_EQ(events.of(YUANBAO_CHANGE).front().value.asInt(), 20);
}

TEST_F(MoneyMovesOnceTest, AGeneralInTheLineupOrNotOwnedIsNotSold) {
    data::General* generals = data::General::getInstance();
    const int id = generals->UserGeneralPlus(7, 1);
    User::getInstance()->setGold(0);
    // Read while the general is still owned, since the sale removes the row the price is worked
    // out from.
    const int price = generals->getSalePrice(id);
    ASSERT_GT(price, 0);
    data::Lineup::getInstance()->setLineup(ASSISTANT2GENERALID, id);

    EXPECT_FALSE(generals->saleGeneral(id));
    EXPECT_FALSE(generals->saleGeneral(99999));
    EXPECT_EQ(generals->getGidbyID(id), 7);
    EXPECT_EQ(stored("gold"), 0);

    // Setting the slot to 0 empties it. The same general can then be sold, which shows that the
    // lineup was the reason for the first refusal.
    data::Lineup::getInstance()->setLineup(ASSISTANT2GENERALID, 0);
    EXPECT_TRUE(generals->saleGeneral(id));
    EXPECT_EQ(generals->getGidbyID(id), 0);
    EXPECT_EQ(stored("gold"), price);
}

TEST_F(MoneyMovesOnceTest, ANameIsKeptOnlyOnceStored) {
    User* user = User::getInstance();
    user->setName("player");

    // The length is given because the text holds a zero byte: 3 + 1 + 4 = 8 characters. Built from
    // the literal alone, the string would end at "bad" and be an ordinary name.
    user->setName(std::string("bad\0name", 8));

    EXPECT_EQ(user->getName(), "player");
    EXPECT_EQ(db()->getOne("SELECT `name` FROM `user`").asString(), "player");
}

TEST_F(MoneyMovesOnceTest, AChariotBoughtIsMarkedBoughtBeforeTheOutcomeIsTold) {
    data::Chariot* chariots = data::Chariot::getInstance();
    std::vector<int> flagsWhenTold;
    events.listen(BUY_GOODS_OVER);
    // The flag is read inside the callback, because a check after the purchase could not tell
    // whether the mark was set before or after the outcome was told.
    engine::EventListenerCustom* listener =
        custom::listen(BUY_GOODS_OVER, [&](const engine::VariantMap&) {
            flagsWhenTold.push_back(chariots->getSelectedChariotBuyOrnot(2));
        });

    // 299 is one short of the price, so the first attempt is told with flag 0. 300 pays exactly,
    // so the second is told with flag 1 and leaves 0 yuanbao.
    User::getInstance()->setYuanbaoNum(299);
    data::Game::getInstance()->buyGoods(ITEM_CHARIOT, 2);
    User::getInstance()->setYuanbaoNum(300);
    data::Game::getInstance()->buyGoods(ITEM_CHARIOT, 2);

    // The callback refers to local variables of this test, so it must be removed before they go
    // out of scope.
    custom::centralDispatcher()->removeEventListener(listener);
    EXPECT_EQ(flagsWhenTold, (std::vector<int>{0, 1}));
    EXPECT_TRUE(chariots->isHaveChariotByCid(2));
    EXPECT_EQ(stored("yuanbao"), 0);
}

TEST_F(MoneyMovesOnceTest, ChangeEventsFollowTheOutermostCommitAndAnUndoneUnitSendsNone) {
    User* user = User::getInstance();
    user->setGold(100);
    events.clear();
    std::vector<int> storedWhenTold;
    engine::EventListenerCustom* listener =
        custom::listen(GOLD_CHANGE, [&](int) { storedWhenTold.push_back(stored("gold")); });

    // The outer unit adds 10 and commits, while the nested one adds 20 and returns false, which
    // undoes its own part only. 100 becomes 110, and a single event tells it.
    db()->transaction([&] {
        user->goldPlus(10);
        db()->transaction([&] {
            user->goldPlus(20);
            return false;
        });
        // The first credit has been made but the outer unit is still open, so nothing may have
        // been told yet.
        EXPECT_TRUE(events.records().empty());
        return true;
    });
    EXPECT_FALSE(db()->transaction([&] {
        user->goldPlus(1000);
        return false;
    }));

    custom::centralDispatcher()->removeEventListener(listener);
    ASSERT_EQ(events.of(GOLD_CHANGE).size(), 1u);
    EXPECT_EQ(events.of(GOLD_CHANGE).front().value.asInt(), 110);
    // Holds what the database contained when the listener ran. 100 here would mean the event came
    // before the write, and a second entry would mean an undone credit was told.
    EXPECT_EQ(storedWhenTold, (std::vector<int>{110}));
}

}  // namespace
