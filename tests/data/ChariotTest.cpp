/*
 * Checks the chariot singleton against the fixture's database: quality raises, level-ups,
 * purchases, stats lookup, ownership, selection and table set-up. Table-driven cases write their
 * starting rows with SQL, call one model method, then compare its return value, the stored level
 * and quality, the goods or balances and the recorded event names. A refused change has to leave
 * all of these as they were, so refusals are checked as closely as successes. The model caches
 * stats per run, so the loops that rewrite `chariot_data` restart the singletons after each case.
 */
#include <iterator>
#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/Chariot.h"
#include "data/Fallinglevel.h"
#include "data/Fragment.h"
#include "data/FragmentPrice.h"
#include "data/Goods.h"
#include "data/User.h"
#include "support/DataFixture.h"

namespace {

using data::Chariot;
using data::Goods;

// The tests work mostly on chariot 3. The recorder hears the two chariot events from the start,
// and a test that also expects balance events registers its own set.
class ChariotTest : public data_test::DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        events.listen(SET_CHARIOT_UPGRADE);
        events.listen(SET_CHARIOT_DEVELOP);
    }

    // Chariot 3 owned at this level and quality, needing `parts` parts to leave the quality.
    void own(int level, int quality, int parts) {
        // REPLACE overwrites a row that conflicts on a unique key, where a plain INSERT would
        // fail.
        db()->query(
            "REPLACE INTO `user_chariot` (`uid`, `cid`, `level`, `quality`) VALUES "
            "(10001, 3, " +
            std::to_string(level) + ", " + std::to_string(quality) + ")");
        // The parts requirement belongs to one quality of the chariot, so only that row changes.
        // An UPDATE that matches no row does nothing and reports no error, so the stats row has to
        // exist already.
        db()->query("UPDATE `chariot_data` SET `lingjian` = " + std::to_string(parts) +
                    " WHERE `cid` = 3 AND `quality` = " + std::to_string(quality));
    }

    // The parts that take a chariot out of a quality are the goods whose id equals that quality,
    // so the quality serves as `goods_id`. This is an UPDATE too, and relies on the goods row
    // being there.
    void holdParts(int quality, int count) {
        db()->query("UPDATE `user_goods` SET `num` = " + std::to_string(count) +
                    " WHERE `goods_id` = " + std::to_string(quality));
    }
};

// One quality raise and its outcome. `need` is written to the stats row and `held` to the goods
// row. With `owned` false there is no chariot row, so `quality` only picks which goods to hold,
// and the quality read back afterwards is 0.
struct DevelopCase {
    const char* name;
    bool owned;
    int quality;
    int need;
    int held;
    enum Op { Parts, Direct, DirectBy } op;
    int steps;  // DirectBy only
    bool raised;
    int qualityAfter;
    int heldAfter;
};

TEST_F(ChariotTest, QualityRaisesConsumeThePartsOrAreRefusedWithNoChange) {
    // With 30 parts needed, 45 held leaves 15, 30 leaves 0 and 29 is refused. Direct raises ignore
    // the parts. The highest quality is 5: from 2, three steps reach 5, while four would reach 6
    // and are refused whole instead of stopping at 5. Zero steps count as a refusal as well.
    const DevelopCase cases[] = {
        {"parts to spare", true, 2, 30, 45, DevelopCase::Parts, 0, true, 3, 15},
        {"parts exactly", true, 2, 30, 30, DevelopCase::Parts, 0, true, 3, 0},
        {"parts short", true, 2, 30, 29, DevelopCase::Parts, 0, false, 2, 29},
        {"highest quality", true, 5, 0, 50, DevelopCase::Parts, 0, false, 5, 50},
        {"not owned", false, 2, 30, 45, DevelopCase::Parts, 0, false, 0, 45},
        {"direct takes no parts", true, 4, 100, 0, DevelopCase::Direct, 0, true, 5, 0},
        {"direct at the highest", true, 5, 0, 0, DevelopCase::Direct, 0, false, 5, 0},
        {"direct by three", true, 2, 30, 45, DevelopCase::DirectBy, 3, true, 5, 45},
        {"direct by four passes the highest", true, 2, 30, 45, DevelopCase::DirectBy, 4, false, 2,
         45},
        {"direct by none", true, 2, 30, 45, DevelopCase::DirectBy, 0, false, 2, 45},
    };
    for (const DevelopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row left by the previous case has to go, or the case without ownership would find a
        // chariot.
        db()->query("DELETE FROM `user_chariot` WHERE `cid` = 3");
        if (c.owned) {
            own(40, c.quality, c.need);
        }
        // Quality 5 cannot be left, so those cases watch goods 4 instead, whose count must not
        // move.
        const int partsId = c.quality < 5 ? c.quality : 4;
        holdParts(partsId, c.held);
        events.clear();
        Chariot* chariot = Chariot::getInstance();
        bool raised = false;
        switch (c.op) {
            case DevelopCase::Parts:
                raised = chariot->setChariotDevelop(3);
                break;
            case DevelopCase::Direct:
                raised = chariot->setChariotDirectDevelop(3);
                break;
            case DevelopCase::DirectBy:
                raised = chariot->setChariotDirectDevelop(3, c.steps);
                break;
        }
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(chariot->getQualityByChid(3), c.qualityAfter);
        // A quality raise leaves the level at 40. A chariot that is not owned reads as level 0.
        EXPECT_EQ(chariot->getLevelByChid(3), c.owned ? 40 : 0);
        EXPECT_EQ(Goods::getInstance()->getGoodsNumByGoodsid(partsId), c.heldAfter);
        // Comparing the whole list shows that a success announces itself exactly once and a
        // refusal stays silent.
        EXPECT_EQ(events.names(), c.raised ? std::vector<std::string>{SET_CHARIOT_DEVELOP}
                                           : std::vector<std::string>{});
        // The memo holds the stats the case set; the next case sets its own.
        restartSingletons();
    }
}

// Covers a failure in the middle of a raise that passes its own checks: 12 parts are held and 10
// are needed, so only the database stands in the way.
TEST_F(ChariotTest, AQualityRaiseThatCannotBeStoredKeepsTheParts) {
    own(20, 1, 10);
    holdParts(1, 12);
    // The trigger makes any UPDATE of `quality` fail. In SQLite, ABORT undoes the failing
    // statement but not earlier ones in the same transaction, so parts already deducted would stay
    // deducted unless the model rolls back.
    db()->query(
        "CREATE TRIGGER `refuse` BEFORE UPDATE OF `quality` ON `user_chariot` "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(Chariot::getInstance()->setChariotDevelop(3));
    EXPECT_EQ(Chariot::getInstance()->getQualityByChid(3), 1);
    // A deduction that outlived the failed raise would show here as 12 - 10 = 2.
    EXPECT_EQ(Goods::getInstance()->getGoodsNumByGoodsid(1), 12);
    EXPECT_TRUE(events.of(SET_CHARIOT_DEVELOP).empty());
}

// Level 19 goes to 20 with the plain upgrade, stays at 20 with a direct upgrade of 0 and reaches
// 40 with one of 20. The quality stays 1 throughout, and neither method refuses.
TEST_F(ChariotTest, LevelUpsWriteReportAndAnnounceWithoutCaps) {
    own(19, 1, 10);
    Chariot* chariot = Chariot::getInstance();
    // The analytics calls are recorded statically, so earlier ones are dropped before the exact
    // list is compared.
    umeng::MobClickCpp::clearCalls();
    chariot->setChariotUpgrade(3);
    chariot->setChariotDirectUpgrade(3, 0);
    chariot->setChariotDirectUpgrade(3, 20);
    EXPECT_EQ(chariot->getLevelByChid(3), 40);
    EXPECT_EQ(chariot->getQualityByChid(3), 1);
    // The reported grade is the level after the change. The upgrade by 0 still reports and still
    // sends its event, which is why grade 20 appears twice and three events are expected.
    const std::vector<umeng::MobClickCpp::Call> expected = {
        {"eventWithAttributesString", {"chariot_grade", "grade,20|type,3", "0"}},
        {"eventWithAttributesString", {"chariot_grade", "grade,20|type,3", "0"}},
        {"eventWithAttributesString", {"chariot_grade", "grade,40|type,3", "0"}},
    };
    EXPECT_EQ(analytics(), expected);
    EXPECT_EQ(events.names(), (std::vector<std::string>(3, SET_CHARIOT_UPGRADE)));
    EXPECT_EQ(chariot->getLevelByChid(4), 0);
}

// One purchase and its outcome. `price` is charged in gold for Upgrade and Develop and in yuanbao
// for DirectDevelop. A `quality` of 0 means that the chariot is not owned, and `parts` is the
// count held of goods 2.
struct PurchaseCase {
    const char* name;
    enum Op { Upgrade, Develop, DirectDevelop } op;
    int level, quality;
    int levels;  // Upgrade only
    int price;
    int gold, yuanbao, parts;
    bool bought;
};

// Chariot 3's quality-2 cap is 40 and its develop takes 30 parts of goods 2.
TEST_F(ChariotTest, PurchasesPayAndChangeInOneUnitOrChangeNothing) {
    // From level 21, 19 levels end exactly at the cap of 40, while 20 would give 41 and are
    // refused. A price equal to the balance is paid down to 0, and one more, such as 501 against
    // 500, is refused. Buying no levels is refused even at a price of 0.
    const PurchaseCase cases[] = {
        {"levels for gold", PurchaseCase::Upgrade, 21, 2, 19, 500, 500, 0, 0, true},
        {"levels past the quality's cap", PurchaseCase::Upgrade, 21, 2, 20, 500, 500, 0, 0, false},
        {"no levels", PurchaseCase::Upgrade, 21, 2, 0, 0, 500, 0, 0, false},
        {"levels gold short", PurchaseCase::Upgrade, 21, 2, 1, 501, 500, 0, 0, false},
        {"levels not owned", PurchaseCase::Upgrade, 0, 0, 1, 10, 500, 0, 0, false},
        {"develop for gold and parts", PurchaseCase::Develop, 40, 2, 0, 500, 500, 0, 30, true},
        {"develop parts short", PurchaseCase::Develop, 40, 2, 0, 500, 500, 0, 29, false},
        {"develop gold short", PurchaseCase::Develop, 40, 2, 0, 501, 500, 0, 30, false},
        {"develop at the highest", PurchaseCase::Develop, 100, 5, 0, 0, 500, 0, 30, false},
        {"direct for yuanbao", PurchaseCase::DirectDevelop, 40, 2, 0, 300, 0, 300, 0, true},
        {"direct yuanbao short", PurchaseCase::DirectDevelop, 40, 2, 0, 301, 0, 300, 0, false},
        {"direct at the highest", PurchaseCase::DirectDevelop, 100, 5, 0, 0, 0, 300, 0, false},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        db()->query("DELETE FROM `user_chariot` WHERE `cid` = 3");
        if (c.quality > 0) {
            own(c.level, c.quality, 30);
        }
        holdParts(2, c.parts);
        data::User* user = data::User::getInstance();
        user->setGold(c.gold);
        user->setYuanbaoNum(c.yuanbao);
        // The earlier registrations are dropped before the four names are registered, since two of
        // them were already registered in SetUp. Clearing comes after the balances are set, so
        // that nothing recorded during the seeding counts towards the purchase.
        events.stopListening();
        events.listen(GOLD_CHANGE, YUANBAO_CHANGE, SET_CHARIOT_UPGRADE, SET_CHARIOT_DEVELOP);
        events.clear();
        Chariot* chariot = Chariot::getInstance();
        bool bought = false;
        // Holds the events a successful purchase sends, in order. It is filled for refused cases
        // too, but compared only when the case was bought.
        std::vector<std::string> sent;
        switch (c.op) {
            case PurchaseCase::Upgrade:
                bought = chariot->buyUpgrade(3, c.levels, c.price);
                sent = {GOLD_CHANGE, SET_CHARIOT_UPGRADE};
                break;
            case PurchaseCase::Develop:
                bought = chariot->buyDevelop(3, c.price);
                sent = {GOLD_CHANGE, SET_CHARIOT_DEVELOP};
                break;
            case PurchaseCase::DirectDevelop:
                bought = chariot->buyDirectDevelop(3, c.price);
                sent = {YUANBAO_CHANGE, SET_CHARIOT_DEVELOP};
                break;
        }
        EXPECT_EQ(bought, c.bought);
        // A refused purchase costs nothing, so one amount serves both outcomes. It is then taken
        // from gold or from yuanbao, and the other balance must stay unchanged.
        const int paid = c.bought ? c.price : 0;
        const bool gold = c.op != PurchaseCase::DirectDevelop;
        EXPECT_EQ(user->getGold(), c.gold - (gold ? paid : 0));
        EXPECT_EQ(user->getYuanbao(), c.yuanbao - (gold ? 0 : paid));
        const bool levelled = c.bought && c.op == PurchaseCase::Upgrade;
        const bool raised = c.bought && c.op != PurchaseCase::Upgrade;
        EXPECT_EQ(chariot->getLevelByChid(3), c.level + (levelled ? c.levels : 0));
        EXPECT_EQ(chariot->getQualityByChid(3), c.quality + (raised ? 1 : 0));
        // Only a bought Develop uses up the 30 parts. A direct one is paid for in yuanbao alone.
        EXPECT_EQ(Goods::getInstance()->getGoodsNumByGoodsid(2),
                  c.parts - (c.bought && c.op == PurchaseCase::Develop ? 30 : 0));
        EXPECT_EQ(events.names(), c.bought ? sent : std::vector<std::string>{})
            << "the balance's event first, each after the commit";
        // The next case may change the parts requirement of the same quality, which cached stats
        // would hide.
        restartSingletons();
    }
}

// Joined without a separator, both pairs would give the key "112". Their attacks differ, 112 and
// 1102, so a shared entry would return the wrong number for the second lookup.
TEST_F(ChariotTest, StatsAreKeptPerChariotAndQualityUnderDistinctKeys) {
    // "1-12" and "11-2" must not meet in the memo.
    db()->query(
        "INSERT INTO `chariot` (`cid`, `name`, `skillid`, `skillname`, `skillphoto`, "
        "`soldierid`) VALUES (11, 'x', 11, 'x', 'x.png', 100)");
    db()->query(
        "INSERT INTO `chariot_data` (`cid`, `quality`, `attack`, `defense`, "
        "`attackincreaserate`, `defenseincreaserate`, `photo`, `maxlevel`) VALUES "
        "(1, 12, 112, 1, 1, 1, 'a.csb', 20), (11, 2, 1102, 1, 1, 1, 'b.csb', 20)");
    Chariot* chariot = Chariot::getInstance();
    EXPECT_EQ(chariot->getChariotByCidAndQuality(1, 12)["attack"].asInt(), 112);
    EXPECT_EQ(chariot->getChariotByCidAndQuality(11, 2)["attack"].asInt(), 1102);
    // The catalogue row of the chariot is nested in the stats under "chariot".
    EXPECT_EQ(
        chariot->getChariotByCidAndQuality(11, 2)["chariot"].asVariantMap().at("name").asString(),
        "x");

    // Kept for the run: a later change of the table is not seen; the catalogue row is.
    db()->query("UPDATE `chariot_data` SET `attack` = 0 WHERE `cid` = 1 AND `quality` = 12");
    db()->query("UPDATE `chariot` SET `price` = 77 WHERE `cid` = 1");
    EXPECT_EQ(chariot->getChariotByCidAndQuality(1, 12)["attack"].asInt(), 112);
    EXPECT_EQ(chariot->getChariotByCid(1)["price"].asInt(), 77);

    // A quality without stats still returns the catalogue row, so the map is not empty. Callers
    // cannot use emptiness to detect missing stats.
    const engine::VariantMap missing = chariot->getChariotByCidAndQuality(3, 9);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing.at("chariot").asVariantMap().at("cid").asInt(), 3);

    // The arguments are the chariot id and then the quality, in the same order as the lookup
    // above.
    chariot->setEnemyChariot(11, 2);
    EXPECT_EQ(chariot->getEnemyChariot()["attack"].asInt(), 1102);
}

TEST_F(ChariotTest, APurchaseAddsOneRowAtTheStartingLevelAndQuality) {
    Chariot* chariot = Chariot::getInstance();
    ASSERT_FALSE(chariot->isHaveChariotByCid(4));
    EXPECT_TRUE(chariot->buyChariot(4));
    // A second purchase is refused, and the row count below shows that it added nothing.
    EXPECT_FALSE(chariot->buyChariot(4));
    EXPECT_TRUE(chariot->isHaveChariotByCid(4));
    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `user_chariot` WHERE `cid` = 4").asInt(), 1);
    EXPECT_EQ(chariot->getLevelByChid(4), 1);
    EXPECT_EQ(chariot->getQualityByChid(4), 1);

    // Without this flag the test would pass even if the new chariot were absent from the list.
    bool found = false;
    for (const engine::Variant& row : chariot->getUserChariot()) {
        engine::VariantMap owned = row.asVariantMap();
        if (owned["cid"].asInt() == 4) {
            found = true;
            EXPECT_EQ(owned["chariot"].asVariantMap(), chariot->getChariotByCid(4));
            // The nested stats must be those of quality 1, the quality a new chariot starts with.
            EXPECT_EQ(owned["chariotdata"].asVariantMap(),
                      chariot->getChariotByCidAndQuality(4, 1));
        }
    }
    EXPECT_TRUE(found);
    // One chariot was owned beforehand, and the purchase makes two.
    EXPECT_EQ(chariot->haveChariotNumber(), 2);
}

TEST_F(ChariotTest, SelectionAndPurchaseFlagsAreStoredPerChariot) {
    Chariot* chariot = Chariot::getInstance();
    chariot->setSelectedChariot(5);
    chariot->setSelectedChariotBuyOrnot(5, 1);
    chariot->setSelectedUpDevChariot(2);
    // Destroying the singletons discards what they hold in memory, so the values read below have
    // to come from storage. The old pointer must not be used afterwards, hence the new
    // getInstance().
    data::SingletonRegistry::destroyAll();
    chariot = Chariot::getInstance();
    EXPECT_EQ(chariot->getSelectedChariot(), 5);
    EXPECT_EQ(chariot->getSelectedChariotBuyOrnot(5), 1);
    // A chariot whose flag was not set reads 0, so the flag of chariot 5 has not spread to its
    // neighbour.
    EXPECT_EQ(chariot->getSelectedChariotBuyOrnot(4), 0);
    EXPECT_EQ(chariot->getSelectedUpDevChariot(), 2);
}

TEST_F(ChariotTest, OwnTableSetUpCreatesWhatIsMissingAndKeepsThePlayersRows) {
    const char* const tables[] = {
        "chariot",    "chariot_data",          "user_chariot",          "goods",
        "user_goods", "user_general_fragment", "generalfragment_price", "generalfragment_falling"};
    // The counts are taken before the tables are dropped, since they are what the rebuilt tables
    // are compared with.
    std::vector<int> seeded;
    for (const char* table : tables) {
        seeded.push_back(db()->getOne(std::string("SELECT COUNT(*) FROM `") + table + "`").asInt());
        db()->query(std::string("DROP TABLE `") + table + "`");
    }
    // Together these five calls have to bring back the eight tables listed above. The first run
    // finds none of them, the second finds them all.
    auto setUp = [] {
        Chariot::getInstance()->init();
        Goods::getInstance()->initGeneralFragment();
        data::Fragment::getInstance()->initGeneralFragment();
        data::FragmentPrice::getInstance()->initGeneralFragment();
        data::Fallinglevel::getInstance()->initGeneralFragment();
    };
    setUp();
    for (size_t i = 0; i < std::size(tables); ++i) {
        SCOPED_TRACE(tables[i]);
        EXPECT_EQ(db()->getOne(std::string("SELECT COUNT(*) FROM `") + tables[i] + "`").asInt(),
                  seeded[i]);
    }

    // These rows stand for the player's progress between two starts. Goods 1 begins at 0 after the
    // rebuild, so adding 4 gives the 4 expected after the second run, and set-up may neither reset
    // nor add to it.
    ASSERT_TRUE(Chariot::getInstance()->buyChariot(2));
    ASSERT_TRUE(Goods::getInstance()->UserGoodsPlus(1, 4));
    ASSERT_TRUE(data::Fragment::getInstance()->insertFragment(7, 3));
    setUp();
    EXPECT_TRUE(Chariot::getInstance()->isHaveChariotByCid(2));
    EXPECT_EQ(Goods::getInstance()->getGoodsNumByGoodsid(1), 4);
    EXPECT_EQ(data::Fragment::getInstance()->getFragmentNumByGid(7), 3);
}

}  // namespace
