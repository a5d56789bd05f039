/*
 * Runs the shop tab that shows and sells the chariots. One table row per chariot supplies its node
 * names, model, analytics name and callbacks, and the row number links the card, the chariot's id
 * and its numbered labels. init builds the cards once; getcurrentchariotdata then switches them
 * between for sale and bought, both at the start and after a purchase event. A press ends in
 * preview or buy with the row number, and buy goes through the game's purchase desk and reports to
 * analytics only what was really gained.
 */
#include "shop/Chariot.h"

#include <string>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "data/Game.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "home/BuyYuanbao.h"
#include "home/PopUpSetUp.h"
#include "home/YuanbaoPop.h"
#include "sdk/MobClickCpp.h"
#include "shop/Checkskill.h"
#include "shop/Shop.h"

using engine::Node;
using engine::Widget;

namespace {

// Describes one card. Nodes are found by name at run time, so a wrong name for the background,
// button or mark makes init fail.
struct Card {
    const char* background;  // touch opens the preview
    const char* model;
    // Run on the model: the first four hold frame 0 in a loop, the last is paused at 0.
    const char* timeline;
    bool paused;
    const char* button;
    const char* mark;
    const char* item;  // analytics
    TouchCallback<Chariot> preview;
    TouchCallback<Chariot> buy;
};

// The order is fixed by three other places: the numbers 0 to 4 that the callbacks pass on, the ids
// counted from FIRST, and the layout's "name1" to "price5" labels. A moved row would show one
// chariot and sell another.
const Card kCards[Chariot::COUNT] = {
    {"beijing1", "zhuque5.csb", "zhuque1.csb", false, "zhuqueButton", "yigoumai1", "ZHUQUE",
     &Chariot::zhuqueCallback, &Chariot::buyzhuqueCallback},
    {"beijing2", "xuanwu5.csb", "xuanwu1.csb", false, "xuanwuButton", "yigoumai2", "XUANWU",
     &Chariot::xuanwuCallback, &Chariot::buyxuanwuCallback},
    {"beijing3", "qinglong5.csb", "qinglong1.csb", false, "qinglongButton", "yigoumai3", "QINGLONG",
     &Chariot::qinglongCallback, &Chariot::buyqinglongCallback},
    {"beijing4", "baihu5.csb", "baihu1.csb", false, "baihuButton", "yigoumai4", "BAIHU",
     &Chariot::baihuCallback, &Chariot::buybaihuCallback},
    {"beijing5", "guitou5.csb", "guitou5.csb", true, "guitouButton", "yigoumai5", "GUITOU",
     &Chariot::guitouCallback, &Chariot::buyguitouCallback},
};
constexpr int MODEL_DEPTH = 1;
constexpr int LABEL_DEPTH = 100;
// Shifts the model left of its card's centre: on a card 200 wide it stands at x = 100 - 25 = 75.
constexpr float MODEL_LEFT = 25;
constexpr char CARRIED_GENERAL[] = "wujiang";

// Ids run without a gap from FIRST in table order, so row 4 is FIRST + 4.
int cidOf(int n) {
    return Chariot::FIRST + n;
}

// Rows count from 0 but the layout's labels from 1: row 0 with "price" gives "price1".
std::string numbered(const char* name, int n) {
    return name + std::to_string(n + 1);
}

}  // namespace

Chariot* Chariot::create() {
    return engine::createWithInit<Chariot>();
}

bool Chariot::init() {
    if (!LayerBase::init()) {
        return false;
    }
    root_ = Shop::addTabLayout(this, "zhanchegoumai.csb");
    if (!root_) {
        return false;
    }
    data::Chariot* chariots = data::Chariot::getInstance();
    for (int n = 0; n < COUNT; ++n) {
        const Card& card = kCards[n];
        auto* background = seekChildByNameWithRetType<Widget>(root_, card.background);
        auto* button = seekChildByNameWithRetType<engine::Button>(root_, card.button);
        // All three nodes are proved here because getcurrentchariotdata later uses the button and
        // the mark without a test.
        if (!background || !button || !seekChildByName(root_, card.mark)) {
            return false;
        }
        Node* model = engine::LayoutLoader::createNode(card.model);
        const engine::Size size = background->getContentSize();
        model->setPosition(size.width * 0.5f - MODEL_LEFT, size.height * 0.5f);
        model->setScale(MODEL_SCALE);
        // The model and its timeline come from separate files for the first four cards, so the
        // timeline has to be run on the model explicitly.
        engine::Timeline* timeline = engine::LayoutLoader::createTimeline(card.timeline);
        model->runAction(timeline);
        if (card.paused) {
            timeline->gotoFrameAndPause(0);
        } else {
            timeline->gotoFrameAndPlay(0, 0, true);
        }
        background->addChild(model, MODEL_DEPTH);
        // A model without this node is accepted; where there is one, the card shows the chariot
        // alone.
        if (Node* general = seekChildByName(model, CARRIED_GENERAL)) {
            general->setVisible(false);
        }
        background->setTouchEnabled(true);
        onTouch(background, this, card.preview);
        onTouch(button, this, card.buy);

        // Names and prices are filled in once here; later refreshes change just the marks and
        // buttons.
        engine::VariantMap row = chariots->getChariotByCid(cidOf(n));
        setChildText(root_, numbered("name", n), row["name"].asString());
        setChildText(root_, numbered("price", n), row["price"].asString());
    }
    // Comes after the loop, when all the cards are known to be complete, and sets their first
    // state without waiting for an event.
    getcurrentchariotdata();

    // Refreshes after any purchase, not just a chariot's, since the event's data is ignored and
    // all the states are read again.
    addListener(BUY_GOODS_OVER, [this](const engine::VariantMap&) { getcurrentchariotdata(); });
    addListener(YUANBAO_GOUMAI_TIAOZHUAN, [this](int source) {
        // The event is shared between screens. The number buy gave to the prompt comes back here,
        // and a different one belongs to another screen, so it opens nothing in this tab.
        if (source == SOURCE) {
            if (YuanbaoPop* shop = YuanbaoPop::create()) {
                addChild(shop, SHOP_DEPTH);
            }
        }
    });
    return true;
}

// Rebuilds the state of all the cards from the data instead of tracking changes, so it can be
// called any number of times. It needs root_ and the nodes checked in init.
void Chariot::getcurrentchariotdata() {
    data::Chariot* chariots = data::Chariot::getInstance();
    for (int n = 0; n < COUNT; ++n) {
        const bool bought = chariots->getSelectedChariotBuyOrnot(cidOf(n)) != 0;
        seekChildByName(root_, kCards[n].mark)->setVisible(bought);
        auto* button = static_cast<engine::Button*>(seekChildByName(root_, kCards[n].button));
        // The hidden button is disabled as well; it gives its place to the bought mark.
        button->setVisible(!bought);
        button->setTouchEnabled(!bought);
        button->setPressedActionEnabled(!bought);
    }
}

void Chariot::zhuqueCallback(engine::Ref*, Widget::TouchEventType type) {
    preview(type, 0);
}

void Chariot::xuanwuCallback(engine::Ref*, Widget::TouchEventType type) {
    preview(type, 1);
}

void Chariot::qinglongCallback(engine::Ref*, Widget::TouchEventType type) {
    preview(type, 2);
}

void Chariot::baihuCallback(engine::Ref*, Widget::TouchEventType type) {
    preview(type, 3);
}

void Chariot::guitouCallback(engine::Ref*, Widget::TouchEventType type) {
    preview(type, 4);
}

void Chariot::buyzhuqueCallback(engine::Ref*, Widget::TouchEventType type) {
    buy(type, 0);
}

void Chariot::buyxuanwuCallback(engine::Ref*, Widget::TouchEventType type) {
    buy(type, 1);
}

void Chariot::buyqinglongCallback(engine::Ref*, Widget::TouchEventType type) {
    buy(type, 2);
}

void Chariot::buybaihuCallback(engine::Ref*, Widget::TouchEventType type) {
    buy(type, 3);
}

void Chariot::buyguitouCallback(engine::Ref*, Widget::TouchEventType type) {
    buy(type, 4);
}

// Does not look at ownership, so a bought chariot can still be previewed.
void Chariot::preview(Widget::TouchEventType type, int n) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    // If the preview cannot be created, the press ends with just the sound.
    if (Checkskill* pop = Checkskill::create(cidOf(n))) {
        addChild(pop, PREVIEW_DEPTH);
    }
}

// Works in a fixed order: refuse a bought chariot, check the yuanbao, place the order, then
// compare ownership before and after. The success message and the reports come last because they
// depend on that comparison.
void Chariot::buy(Widget::TouchEventType type, int n) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    const int cid = cidOf(n);
    data::Chariot* chariots = data::Chariot::getInstance();
    // A bought chariot's button is hidden; a touch already under way is refused here.
    if (chariots->getSelectedChariotBuyOrnot(cid) != 0) {
        return;
    }
    // Read from the data by id, not from the label, so the check and the reports use one number.
    const int price = chariots->getChariotByCid(cid)["price"].asInt();
    data::Music* music = data::Music::getInstance();
    // Having exactly the price is enough. One yuanbao less opens the prompt, and the purchase is
    // not retried from here; the player has to press again.
    if (data::User::getInstance()->getYuanbao() < price) {
        music->playEffect(data::Music::TIPS);
        if (BuyYuanbao* prompt = BuyYuanbao::create(SOURCE)) {
            addChild(prompt, PROMPT_DEPTH);
        }
        return;
    }
    music->playEffect(data::Music::NONAME);
    // The desk marks the chariot bought in its own unit, before "BUY_GOODS_OVER" refreshes
    // this tab; only a chariot owned now and not before was bought.
    const bool ownedBefore = chariots->isHaveChariotByCid(cid);
    data::Game::getInstance()->buyGoods(ITEM_CHARIOT, cid);
    // From not owned to owned goes on to the message. Still not owned means the desk refused, and
    // owned beforehand means nothing was gained; both leave quietly.
    if (ownedBefore || !chariots->isHaveChariotByCid(cid)) {
        return;
    }
    // The refresh may have hidden the button by now, but its node still exists and marks where the
    // message rises.
    addChild(yuanbaoLabelUpEffects("购买成功", seekChildByName(root_, kCards[n].button)),
             LABEL_DEPTH);
    // One purchase makes two reports: the item with amount 1 and its price, then a spending event
    // that carries the price as its counter.
    umeng::MobClickCpp::buy(kCards[n].item, 1, price);
    umeng::MobClickCpp::eventWithAttributesString("consume_yuanbao", "", price);
}

// Passes on every touch event, not just the release, with this tab's root, so the shop's shared
// handler decides what each one does.
void Chariot::closeCallback(engine::Ref*, Widget::TouchEventType type) {
    Shop::backCallback(root_, type);
}
