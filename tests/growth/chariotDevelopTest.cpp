#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "data/Goods.h"
#include "data/User.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/ui/Text.h"
#include "growth/chariotDevelop.h"
#include "home/BuyCoin.h"
#include "home/BuyYuanbao.h"
#include "home/CoinPop.h"
#include "home/YuanbaoPop.h"
#include "support/ScreenTest.h"

namespace {

using engine::Node;
using engine::Vec2;
using Offer = chariotDevelop::Offer;

// Chariot 1 levels on the common cost table, the others on the paid one.
constexpr int COMMON = 1;
constexpr int PAID = 2;

class ChariotDevelopTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        data::User* user = data::User::getInstance();
        user->setNewHandbyMark(data::User::firstchariotdeveloper, 0);
        user->setNewHandbyMark(data::User::ismainend, 0);
        user->setGold(0);
        user->setYuanbaoNum(0);
    }

    // Chariot `cid` owned and marked bought at this level and quality.
    void own(int cid, int level, int quality) {
        db()->query("REPLACE INTO `user_chariot` (`uid`, `cid`, `level`, `quality`) VALUES (10001, " +
                    std::to_string(cid) + ", " + std::to_string(level) + ", " +
                    std::to_string(quality) + ")");
        data::Chariot::getInstance()->setSelectedChariotBuyOrnot(cid, 1);
    }
    static void holdParts(int quality, int count) {
        data::Goods* goods = data::Goods::getInstance();
        goods->UserGoodsPlus(quality, count - goods->getGoodsNumByGoodsid(quality));
    }

    chariotDevelop* open(int cid) {
        if (dev) {
            dev->removeFromParent();
        }
        data::Chariot::getInstance()->setSelectedChariot(cid);
        dev = chariotDevelop::create();
        scene()->addChild(dev);
        step(FRAME);
        return dev;
    }
    Node* node(const std::string& name) const { return seekChildByName(dev, name); }
    std::string text(const std::string& name) const {
        auto* label = dynamic_cast<engine::Text*>(node(name));
        return label ? label->getString() : "<none>";
    }
    bool shown(const std::string& name) const {
        Node* found = node(name);
        return found && found->isVisible();
    }
    Node* card(int cid) const { return node("dipan")->getChildByTag(cid); }
    static int selected() { return data::Chariot::getInstance()->getSelectedChariot(); }
    template <class T>
    int childrenOf() const {
        int count = 0;
        for (Node* child : dev->getChildren()) {
            count += dynamic_cast<T*>(child) != nullptr;
        }
        return count;
    }
    // The floating texts shown on the screen.
    std::vector<std::string> toasts() const {
        std::vector<std::string> shownTexts;
        for (Node* child : dev->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                shownTexts.push_back(label->getString());
            }
        }
        return shownTexts;
    }
    int analyticsOf(const std::string& name, const std::string& first) const {
        int count = 0;
        for (const auto& call : analytics()) {
            count += call.name == name && !call.args.empty() && call.args[0] == first;
        }
        return count;
    }

    chariotDevelop* dev = nullptr;
};

TEST_F(ChariotDevelopTest, Screenshot) {
    own(1, 1, 1);
    data::User::getInstance()->setGold(123456);
    open(1);
    step(0.5f);
    screenshot("ChariotDevelop");
}

}  // namespace
