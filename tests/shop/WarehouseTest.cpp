/*
 * Plays the warehouse screen through touches and checks what it then shows, from the grid of goods
 * to the detail, the sale pop-up and the gold chest. A case first puts its stock in the database,
 * then open() builds the screen and keeps it in `warehouse`, which cell() and openDetail() read,
 * so neither works before open(). Pop-ups are found as children of what opened them, and step()
 * gives them frames to move. The last case reaches the same screen through the home tab.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Goods.h"
#include "data/User.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "home/HomeFixture.h"
#include "shop/Itemdetail.h"
#include "shop/JinBiBaoXiang.h"
#include "shop/SaleGoods.h"
#include "shop/Warehouse.h"
#include "support/ScreenTest.h"

namespace {

using engine::Node;
using engine::Vec2;

class WarehouseTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        useVisible(Visible::EXAMPLES);
    }
    // Goods ids 1 to `kinds` held, `count` each, the others none; ids past the packaged six
    // are added as sellable goods of their own.
    void hold(int kinds, int count) {
        // INSERT OR IGNORE passes over rows an earlier call left, so hold(9, 3) after hold(8, 3)
        // adds goods 9 alone. New rows start at 0 and get their number from the UPDATE.
        for (int id = 7; id <= kinds; ++id) {
            db()->query("INSERT OR IGNORE INTO `goods` VALUES (" + std::to_string(id) +
                        ", '物品', 'lvselingjian.png', 'wupinkuang2.png', '', '出售', 1, 10)");
            db()->query("INSERT OR IGNORE INTO `user_goods` VALUES (10001, " + std::to_string(id) +
                        ", 0)");
        }
        // There is no WHERE, so every row is rewritten: after hold(9, 3), hold(6, 2) would leave 2
        // of goods 1 to 6 and 0 of 7 to 9.
        db()->query("UPDATE `user_goods` SET `num` = CASE WHEN `goods_id` <= " +
                    std::to_string(kinds) + " THEN " + std::to_string(count) + " ELSE 0 END");
    }
    Warehouse* open() {
        warehouse = Warehouse::create();
        scene()->addChild(warehouse);
        step(0.5f);
        return warehouse;
    }
    engine::ListView* list() {
        return seekChildByNameWithRetType<engine::ListView>(warehouse, "ListView");
    }
    // A cell's tag counts through the whole grid, not within its row: cell 9 is the child tagged 9
    // of row 9 / 8 = 1.
    Node* cell(int i) { return list()->getItem(i / 8)->getChildByTag(i); }
    static std::string text(Node* root, const std::string& name) {
        return seekChildByNameWithRetType<engine::Text>(root, name)->getString();
    }
    template <class T>
    T* child(Node* parent) {
        // Direct children only, and the first match wins. Null means there is none, which a case
        // can use to check that a pop-up has closed.
        for (Node* c : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(c)) {
                return found;
            }
        }
        return nullptr;
    }
    Itemdetail* openDetail(int i) {
        // An earlier detail still on the warehouse would be found instead of the new one, so it
        // has to be gone before this is called again.
        tap(cell(i));
        step(0.5f);
        return child<Itemdetail>(warehouse);
    }

    Warehouse* warehouse = nullptr;
};

TEST_F(WarehouseTest, TheGridHasEightCellsARowAndAnEmptyRowAfterAFullOne) {
    // Goods held and rows expected, which is n / 8 + 1 in whole numbers: 6 gives 1, while 8 fills
    // row 0 and gives 2.
    const int cases[][2] = {{0, 1}, {6, 1}, {8, 2}, {9, 2}};
    for (const auto& c : cases) {
        hold(c[0], 3);
        if (warehouse) {
            warehouse->removeFromParent();
        }
        open();
        EXPECT_EQ(static_cast<int>(list()->getItems().size()), c[1]) << c[0] << " goods";
        if (c[0] == 9) {
            EXPECT_FLOAT_EQ(cell(8)->getPositionX(), cell(0)->getPositionX()) << "row 1, offset 0";
            EXPECT_EQ(cell(8)->getParent(), list()->getItem(1));
        }
    }
}

TEST_F(WarehouseTest, ACellShowsItsGoods) {
    hold(6, 2);
    open();
    EXPECT_EQ(text(cell(0), "name"), "绿色零件");
    EXPECT_EQ(text(cell(0), "num"), "2");
    auto* icon = seekChildByNameWithRetType<engine::ImageView>(cell(4), "icon");
    EXPECT_FLOAT_EQ(icon->getScale(), 0.6f) << "the army token is drawn smaller";
    engine::ImageView* frame = nullptr;
    for (Node* child : cell(0)->getChildren()) {
        frame = child->getName() == "item" ? dynamic_cast<engine::ImageView*>(child) : frame;
    }
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->getTextureFile().find("wupinkuang2.png"), std::string::npos);
}

TEST_F(WarehouseTest, TheDetailsButtonActsByTheGoodsAttribute) {
    hold(6, 2);
    open();
    // Goods 1 sells: its sale pop-up opens on the detail at z 4.
    Itemdetail* sellable = openDetail(0);
    ASSERT_NE(sellable, nullptr);
    tap(seekChildByName(sellable, "desbutton"));
    SaleGoods* sale = child<SaleGoods>(sellable);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->getLocalZOrder(), 4);
    sale->removeFromParent();
    sellable->removeFromParent();
    // Goods 5 only informs: its button closes the detail.
    Itemdetail* token = openDetail(4);
    tap(seekChildByName(token, "desbutton"));
    step(0.5f);
    EXPECT_EQ(child<Itemdetail>(warehouse), nullptr);
    // Goods 6, the gold chest, opens on the warehouse at z 1000.
    Itemdetail* chest = openDetail(5);
    tap(seekChildByName(chest, "desbutton"));
    JinBiBaoXiang* opened = child<JinBiBaoXiang>(warehouse);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->getLocalZOrder(), 1000);
}

TEST_F(WarehouseTest, HoldingTheStepButtonRepeatsFromTheFourthTick) {
    hold(1, 10);
    open();
    SaleGoods* sale = SaleGoods::create(1, 10);
    scene()->addChild(sale);
    step(0.5f);
    Node* add = seekChildByName(sale, "addjia");
    touches().began(5, worldCentre(add));
    // The number starts at 0. In 1.1 s the fourth and fifth ticks add two, and the release on the
    // button adds one more: 3.
    step(1.1f);
    touches().ended(5, worldCentre(add));
    EXPECT_EQ(text(sale, "fragmentNumber"), "3");
    EXPECT_EQ(text(sale, "goldnumber"), std::to_string(3 * 200));

    touches().began(6, worldCentre(add));
    step(1.1f);
    // A cancelled touch keeps the repeats it made, 3 + 2 = 5, but lacks the step that a release
    // adds.
    touches().cancelled(6, worldCentre(add));
    EXPECT_EQ(text(sale, "fragmentNumber"), "5") << "two repeats, no step on the slide-off";
    step(1.0f);
    EXPECT_EQ(text(sale, "fragmentNumber"), "5") << "the repeat stopped";

    touches().began(7, worldCentre(add));
    // Five ticks in 1.1 s put at least thirteen in 3 s, ten of them repeats, so 5 would pass 10
    // without the limit.
    step(3.0f);
    touches().ended(7, worldCentre(add));
    EXPECT_EQ(text(sale, "fragmentNumber"), "10") << "never past what is held";
    Node* down = seekChildByName(sale, "abstractjia");
    touches().began(8, worldCentre(down));
    step(4.0f);
    touches().ended(8, worldCentre(down));
    EXPECT_EQ(text(sale, "fragmentNumber"), "0");
}

TEST_F(WarehouseTest, ASalePaysAndTheDetailAndCellFollow) {
    hold(1, 4);
    const int gold = data::User::getInstance()->getGold();
    open();
    Itemdetail* detail = openDetail(0);
    for (int sold = 0; sold < 4; ++sold) {
        tap(seekChildByName(detail, "desbutton"));
        SaleGoods* sale = child<SaleGoods>(detail);
        step(0.5f);
        tap(seekChildByName(sale, "addjia"));
        tap(seekChildByName(sale, "quedingjia"));
        // The next pass takes the first SaleGoods it finds on the detail, so the confirmed one
        // must be gone by then.
        step(FRAME);
    }
    EXPECT_EQ(data::User::getInstance()->getGold(), gold + 4 * 200);
    EXPECT_EQ(text(detail, "number"), "0");
    EXPECT_EQ(text(cell(0), "num"), "0");
    tap(seekChildByName(detail, "desbutton"));
    SaleGoods* sale = child<SaleGoods>(detail);
    step(0.5f);
    tap(seekChildByName(sale, "addjia"));
    EXPECT_EQ(text(sale, "fragmentNumber"), "0") << "nothing left to offer";
}

TEST_F(WarehouseTest, TheLastChestHidesItsCellAndTheDetailAndBackStillWorks) {
    // Cells follow the goods held, not their ids: with the chest alone in stock it sits in cell 0,
    // where it was cell 5 among six kinds.
    data::Goods::getInstance()->UserGoodsPlus(6, 1);
    open();
    Itemdetail* detail = openDetail(0);
    tap(seekChildByName(detail, "desbutton"));
    JinBiBaoXiang* chest = child<JinBiBaoXiang>(warehouse);
    step(0.5f);
    events.listen(JINBIBAOXIANG, GOTO_MAIN);
    tap(seekChildByName(chest, "btn_single"));
    ASSERT_EQ(events.of(JINBIBAOXIANG).size(), 1u);
    EXPECT_EQ(events.of(JINBIBAOXIANG)[0].value.asInt(), 0);
    EXPECT_FALSE(cell(0)->isVisible());
    EXPECT_FALSE(detail->isVisible());
    step(3.0f);
    // The chest lies over the warehouse at z 1000, so it leaves before the back button is tapped.
    chest->moveOut();
    step(0.5f);
    tap(seekChildByName(warehouse, "gobackjia"));
    EXPECT_EQ(events.of(GOTO_MAIN).size(), 1u);
}

TEST_F(WarehouseTest, TheWarehouseReadsInAScreenshot) {
    useVisible(Visible::GAME);
    hold(6, 3);
    open();
    openDetail(5);
    const screen_test::Screenshot shot = screenshot("Warehouse");
    EXPECT_GT(shot.width, 0);
}

}  // namespace

namespace {

// Based on the home fixture because here the home screen makes the warehouse and holds it as its
// own child.
class WarehouseFromHomeTest : public home_test::HomeFixture {};

TEST_F(WarehouseFromHomeTest, TheHomeTabOpensTheWarehouseUnderTheCover) {
    open();
    tap("button_5_jia");
    step(0.6f);
    auto* warehouse = dynamic_cast<Warehouse*>(home->getChildByName("warehouse"));
    ASSERT_NE(warehouse, nullptr);
    EXPECT_EQ(warehouse->getLocalZOrder(), 1);
    for (engine::Node* child : home->getChildren()) {
        EXPECT_NE(child->getLocalZOrder(), 1000) << "its LOAD_INTERFACE_OVER removed the cover";
    }
}

}  // namespace
