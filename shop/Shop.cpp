/*
 * Holds the shop's frame with the tab now open, and gives the tabs their shared code. A tap on a
 * tab button, or the YUANBAO_SHAO event, sends the old tab away, repaints the bar and has the TAB
 * table make the new one; open_ links these steps. The static functions work on a tab's own layout
 * root, and backCallback closes the shop through events, so a tab needs no pointer to the frame.
 */
#include "shop/Shop.h"

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Game.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/ui/Button.h"
#include "shop/Chariot.h"
#include "shop/Coin.h"
#include "shop/Yuanbao.h"

using engine::Node;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr int TABS = 3;
constexpr int ROOT_DEPTH = 1;
constexpr int TAB_DEPTH = 1;
// The first tab is added before the tab bar.
constexpr int FIRST_TAB_DEPTH = 2;

struct Tab {
    const char* childName;
    LayerBase* (*make)();
    void (Shop::*callback)(engine::Ref*, TouchType);
};
// Row 0 is a filler, so that TabNumber, which starts at 1, indexes the table directly:
// TAB[COIN_TAB] is row 2, and without the filler that index would open the chariots.
const Tab TAB[TABS + 1] = {
    {"", nullptr, nullptr},
    {"yuanbao", [] { return static_cast<LayerBase*>(Yuanbao::create()); },
     &Shop::buyYuanbaoCallback},
    {"coin", [] { return static_cast<LayerBase*>(Coin::create()); }, &Shop::buyCoinCallback},
    {"chariot", [] { return static_cast<LayerBase*>(::Chariot::create()); },
     &Shop::buyChariotCallback},
};

std::string part(int number, const char* suffix) {
    return "button_" + std::to_string(number) + suffix;
}

}  // namespace

Shop* Shop::create() {
    return engine::createWithInit<Shop>();
}

bool Shop::init() {
    if (!LayerBase::init()) {
        return false;
    }
    root_ = engine::LayoutLoader::createNode("dilan.csb");
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    centreInWindow(root_);
    engine::LayoutLoader::doLayout(root_);
    for (int number = 1; number <= TABS; ++number) {
        auto* area = seekChildByNameWithRetType<engine::Button>(root_, part(number, "_jia"));
        if (!area || !seekChildByName(root_, part(number, "_on")) ||
            !seekChildByName(root_, part(number, "_off"))) {
            return false;
        }
        area->setPressedActionEnabled(true);
        // The number is captured by value, since the loop is long over when a touch arrives.
        area->addTouchEventListener([this, number](engine::Ref* sender, TouchType type) {
            (this->*TAB[number].callback)(sender, type);
        });
    }

    addListener(CLOSE_DILAN, [this] { moveOut(); });
    addListener(YUANBAO_SHAO, [this] { openYuanbaoInterface(); });
    addListener(SHOW_DILAN, [this] { root_->setVisible(true); });

    // This tab goes in before the bar and so takes depth 2 against the bar's 1; tabs opened later
    // are added after the bar and share its depth.
    open(YUANBAO_TAB, FIRST_TAB_DEPTH);
    addChild(root_, ROOT_DEPTH);
    updateButton(YUANBAO_TAB);
    custom::send(LOAD_INTERFACE_OVER);
    return true;
}

void Shop::open(int number, int depth) {
    LayerBase* tab = TAB[number].make();
    if (tab) {
        addChild(tab, depth, TAB[number].childName);
    }
    // A tab that could not be made leaves open_ null, and the next switch then has nothing to send
    // away.
    open_ = tab;
}

// The old tab must leave before open stores the new one in open_; the other way round,
// deletePreInterface would send the new tab away.
void Shop::openYuanbaoInterface() {
    deletePreInterface();
    updateButton(YUANBAO_TAB);
    open(YUANBAO_TAB, TAB_DEPTH);
}

void Shop::openCoinInterface() {
    deletePreInterface();
    updateButton(COIN_TAB);
    open(COIN_TAB, TAB_DEPTH);
}

void Shop::openChariotInterface() {
    deletePreInterface();
    updateButton(CHARIOT_TAB);
    open(CHARIOT_TAB, TAB_DEPTH);
}

void Shop::deletePreInterface() {
    if (open_) {
        open_->moveOut();
        open_ = nullptr;
    }
}

void Shop::updateButton(int number) {
    for (int n = 1; n <= TABS; ++n) {
        const bool selected = n == number;
        seekChildByName(root_, part(n, "_on"))->setVisible(!selected);
        seekChildByName(root_, part(n, "_off"))->setVisible(selected);
        // The open tab's button takes no touch, so tapping it again cannot rebuild the tab.
        static_cast<Widget*>(seekChildByName(root_, part(n, "_jia")))->setTouchEnabled(!selected);
    }
}

void Shop::buyYuanbaoCallback(engine::Ref*, TouchType type) {
    tabCallback(YUANBAO_TAB, type);
}

void Shop::buyCoinCallback(engine::Ref*, TouchType type) {
    tabCallback(COIN_TAB, type);
}

void Shop::buyChariotCallback(engine::Ref*, TouchType type) {
    tabCallback(CHARIOT_TAB, type);
}

void Shop::tabCallback(int number, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::WINDOWS);
    switch (number) {
        case YUANBAO_TAB:
            openYuanbaoInterface();
            break;
        case COIN_TAB:
            openCoinInterface();
            break;
        default:
            openChariotInterface();
            break;
    }
}

Node* Shop::loadTabLayout(Node* tab, const std::string& file) {
    Node* root = engine::LayoutLoader::createNode(file);
    // The size is set before doLayout, which arranges the children to fit it.
    root->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root);
    tab->addChild(root);
    return root;
}

void Shop::backCallback(Node* root, TouchType type) {
    pressLook(seekChildByName(root, "gobackbutton"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    custom::send(CLOSE_DILAN);
    custom::send(GOTO_MAIN);
}

bool Shop::buyPack(Node* root, const Pack& pack, TouchType type,
                   const std::function<void()>& whenShort) {
    // Runs before the release test so that pressLook sees every phase of the touch.
    pressLook(seekChildByName(root, pack.picture), type);
    if (type != TouchType::ENDED) {
        return false;
    }
    data::Music* music = data::Music::getInstance();
    if (pack.clicksFirst) {
        music->playEffect(data::Music::NONAME);
    }
    data::User* user = data::User::getInstance();
    const int before = user->getYuanbao();
    if (before < pack.price) {
        music->playEffect(data::Music::TIPS);
        whenShort();
        return false;
    }
    music->playEffect(data::Music::NONAME);
    // The payload tells nothing of a pack: the balance says whether the desk took the price.
    data::Game::getInstance()->buyGoods(pack.type, pack.id);
    // With 250 yuanbao and a price of 100, a balance of 150 afterwards gives true; still 250 means
    // the desk refused, and gives false.
    return user->getYuanbao() == before - pack.price;
}
