/*
 * Lets the player draw one or ten times and shows the outcome in stages. A press on either button
 * goes through draw, after a price check or, during the guide, without one; the result events then
 * add the animation, and its end adds the results. Which guide runs follows from three user marks
 * that init reads once into members, so clearing a mark later does not change this screen's path.
 * For a guided player LOTTERY_BACK_MAIN brings a veil with a hole over the back button, and
 * closing sends the guide events before the screen removes itself.
 */
#include "shop/extractGeneral.h"

#include <utility>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Lottery.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "home/BuyYuanbao.h"
#include "home/PopUpSetUp.h"
#include "home/YuanbaoPop.h"
#include "sdk/MobClickCpp.h"
#include "shop/ChoujiangAnimation.h"
#include "shop/LotteryResults.h"

using engine::Node;
using engine::Vec2;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

// The guide's general on the growth screens after a guided draw.
constexpr int GUIDE_SELECTED_GENERAL = 2;
// Marks of the user's guide: any value but 0 counts as set. 5 and 11 are written back to 0 here
// once used; 17 is only read.
constexpr int FIRST_LOTTERY_MARK = 5;
constexpr int SECOND_LOTTERY_MARK = 11;
constexpr int MAIN_GUIDE_MARK = 17;
constexpr float FINGER_SCALE = 1.2f;
const engine::Size VEIL_SIZE(2000, 2000);

// Scales to 1.2 in 0.7 s and to 0.9 in 0.5 s, for ever.
void pulse(Node* finger) {
    // The finger starts at the size the first step aims for, so it rests 0.7 s, shrinks for 0.5 s,
    // and from then on grows and shrinks in a 1.2 s cycle.
    finger->setScale(FINGER_SCALE);
    finger->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.7f, FINGER_SCALE), engine::ScaleTo::create(0.5f, 0.9f))));
}

// Accepts null so that callers may pass a lookup directly; finger_1 is gone once the back guide
// has run.
void show(Node* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

// Only the release of a touch acts; the visual button scales on touch began and back on release.
bool released(Node* picture, TouchType type) {
    pressLook(picture, type, 1.1f, {TouchType::ENDED});
    return type == TouchType::ENDED;
}

}  // namespace

extractGeneral* extractGeneral::create() {
    return engine::createWithInit<extractGeneral>();
}

bool extractGeneral::init() {
    if (!LayerBase::init()) {
        return false;
    }
    root_ = engine::LayoutLoader::createNode("choujiang.csb");
    single_ = seekChildByNameWithRetType<Widget>(root_, "chouyicijia");
    ten_ = seekChildByNameWithRetType<Widget>(root_, "choushicijia");
    auto* singleGuide = seekChildByNameWithRetType<Widget>(root_, "chouyici_0");
    auto* tenGuide = seekChildByNameWithRetType<Widget>(root_, "choushici_0");
    auto* back = seekChildByNameWithRetType<Widget>(root_, "gobackbuttonjia");
    // The guide methods use finger_1 without a null test, so a layout that lacks it must fail
    // here. gobackbutton must also be a Widget, as the back guide clones it.
    for (const char* name : {"chouyici", "choushici", "gobackbutton", "finger_1", "finger_1_0",
                             "Image_2", "Image_3"}) {
        if (!seekChildByName(root_, name)) {
            return false;
        }
    }
    if (!single_ || !ten_ || !singleGuide || !tenGuide || !back ||
        !dynamic_cast<Widget*>(seekChildByName(root_, "gobackbutton"))) {
        return false;
    }
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_, LAYOUT_DEPTH, "choujiang");

    single_->setTouchEnabled(true);
    onTouch(single_, this, &extractGeneral::buySingleCallback);
    // The guide buttons share the callbacks of the paid ones; the callback tells guided from paid
    // by state, not by sender.
    onTouch(singleGuide, this, &extractGeneral::buySingleCallback);
    onTouch(tenGuide, this, &extractGeneral::buyTenCallback);

    data::User* user = data::User::getInstance();
    firstLottery_ = user->getNewHandbyMark(FIRST_LOTTERY_MARK) != 0;
    secondLottery_ = user->getNewHandbyMark(SECOND_LOTTERY_MARK) != 0;
    mainEnded_ = user->getNewHandbyMark(MAIN_GUIDE_MARK) != 0;
    if (!singleGuided() && !tenGuided()) {
        show(seekChildByName(root_, "finger_1"), false);
        singleGuide->setVisible(false);
        tenGuide->setVisible(false);
    }
    onTouch(back, this, &extractGeneral::closeCallback);
    ten_->setTouchEnabled(true);
    onTouch(ten_, this, &extractGeneral::buyTenCallback);

    addListener(GET_LOTTERY_RESULTS, [this] {
        if (ChoujiangAnimation* animation = ChoujiangAnimation::create(1)) {
            addChild(animation, ANIMATION_DEPTH);
        }
    });
    addListener(GET_SHICI_LOTTERY_RESULTS, [this] {
        if (ChoujiangAnimation* animation = ChoujiangAnimation::create(10)) {
            addChild(animation, ANIMATION_DEPTH);
        }
    });
    addListener(CHOUJIANG_ANIMATION_OVER, [this] {
        if (LotteryResults* results = LotteryResults::create()) {
            addChild(results, RESULTS_DEPTH);
        }
    });
    // The members still hold the marks as read in init, so this works after buyTenCallback has
    // cleared mark 11. LOTTERY_GUIDE_BACK returns to the listener below, which shows the back
    // guide.
    addListener(LOTTERY_BACK_MAIN, [this] {
        if ((firstLottery_ || secondLottery_) && mainEnded_) {
            custom::send(LOTTERY_GUIDE_BACK);
        }
    });
    addListener(YUANBAO_GOUMAI_TIAOZHUAN, [this](int source) {
        if (source == SOURCE) {
            addChild(YuanbaoPop::create(), SHOP_DEPTH);
        }
    });
    addListener(LOTTERY_GUIDE_BACK, [this] { NewHandBackGuide(); });

    if (singleGuided()) {
        NewHandFirstGuide();
    } else if (tenGuided()) {
        NewHandSecondGuide();
    }
    custom::send(LOAD_INTERFACE_OVER);
    return true;
}

bool extractGeneral::singleGuided() const {
    return firstLottery_ && mainEnded_ && !singleGuideDone_;
}

// The first guide wins when both marks are set. After its draw singleGuideDone_ ends it, but
// firstLottery_ stays true, so the ten guide does not follow on the same screen.
bool extractGeneral::tenGuided() const {
    return !firstLottery_ && secondLottery_ && mainEnded_ && !tenGuideDone_;
}

// The old results are cleared first, so a non-empty list afterwards proves that this draw gave
// something. Callers check the price before and treat false as no draw: no label, no statistics.
bool extractGeneral::draw(int count, bool guided) {
    data::General::getInstance()->clearAllSoldierId();
    data::Lottery* lottery = data::Lottery::getInstance();
    lottery->clearLotteryResultsList();
    lottery->beginLottery(count, guided, true);
    return !lottery->getLotteryResultsList().empty();
}

void extractGeneral::buySingleCallback(engine::Ref*, TouchType type) {
    Node* button = seekChildByName(root_, "chouyici");
    if (!released(button, type)) {
        return;
    }
    data::Music* music = data::Music::getInstance();
    music->playEffect(data::Music::WINDOWS);
    if (singleGuided()) {
        data::General::getInstance()->setSelectedGeneral(GUIDE_SELECTED_GENERAL);
        // An empty draw leaves singleGuideDone_ false, so the guide stays and the next press tries
        // again.
        if (draw(1, true)) {
            singleGuideDone_ = true;
            addChild(yuanbaoLabelUpEffects("抽取成功", button), LABEL_DEPTH);
            endGuideButton("chouyici_0", "chouyici");
        }
        return;
    }
    if (data::User::getInstance()->getYuanbao() < data::Lottery::SINGLE_PRICE) {
        music->playEffect(data::Music::TIPS);
        addChild(BuyYuanbao::create(SOURCE), PROMPT_DEPTH);
        return;
    }
    music->playEffect(data::Music::WINDOWS);
    if (!draw(1, false)) {
        return;
    }
    addChild(yuanbaoLabelUpEffects("抽取成功", button), LABEL_DEPTH);
    umeng::MobClickCpp::buy("LOTTERY_ONE", 1, data::Lottery::SINGLE_PRICE);
    umeng::MobClickCpp::eventWithAttributesString("consume_yuanbao", "",
                                                  data::Lottery::SINGLE_PRICE);
    umeng::MobClickCpp::event("lottery_one", nullptr);
}

void extractGeneral::buyTenCallback(engine::Ref*, TouchType type) {
    Node* button = seekChildByName(root_, "choushici");
    if (!released(button, type)) {
        return;
    }
    data::Music* music = data::Music::getInstance();
    music->playEffect(data::Music::WINDOWS);
    if (tenGuided()) {
        data::General::getInstance()->setSelectedGeneral(GUIDE_SELECTED_GENERAL);
        if (draw(10, true)) {
            tenGuideDone_ = true;
            addChild(yuanbaoLabelUpEffects("抽取成功", button), LABEL_DEPTH);
            // Mark 11 is cleared at the draw, whereas mark 5 waits for closeCallback.
            // secondLottery_ stays true, so closing still sends NEWHAND_BACK_SECOND_LOTTERY.
            data::User::getInstance()->setNewHandbyMark(SECOND_LOTTERY_MARK, 0);
            endGuideButton("choushici_0", "choushici");
        }
        return;
    }
    if (data::User::getInstance()->getYuanbao() < data::Lottery::TEN_PRICE) {
        music->playEffect(data::Music::TIPS);
        addChild(BuyYuanbao::create(SOURCE), PROMPT_DEPTH);
        return;
    }
    music->playEffect(data::Music::NONAME);
    if (!draw(10, false)) {
        return;
    }
    addChild(yuanbaoLabelUpEffects("抽取成功", button), LABEL_DEPTH);
    umeng::MobClickCpp::buy("LOTTERY_TEN", 1, data::Lottery::TEN_PRICE);
    umeng::MobClickCpp::eventWithAttributesString("consume_yuanbao", "", data::Lottery::TEN_PRICE);
    umeng::MobClickCpp::event("lottery_ten", nullptr);
}

// Puts the ordinary button back in place of the guide's; the done flag set before makes the next
// press a paid one.
void extractGeneral::endGuideButton(const char* guideButton, const char* paidButton) {
    show(seekChildByName(root_, guideButton), false);
    show(seekChildByName(root_, paidButton), true);
    show(seekChildByName(root_, "finger_1"), false);
}

void extractGeneral::closeCallback(engine::Ref*, TouchType type) {
    if (!released(seekChildByName(root_, "gobackbutton"), type)) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    if (firstLottery_) {
        custom::send(NEWHAND_BACK_LITTERY);
        data::User::getInstance()->setNewHandbyMark(FIRST_LOTTERY_MARK, 0);
    } else if (secondLottery_) {
        custom::send(NEWHAND_BACK_SECOND_LOTTERY);
    }
    custom::send(GOTO_MAIN);
    // Comes after the events because it may destroy this object; nothing may touch a member past
    // this point.
    removeFromParent();
}

void extractGeneral::NewHandFirstGuide() {
    show(seekChildByName(root_, "Image_3"), false);
    show(seekChildByName(root_, "chouyici"), false);
    show(seekChildByName(root_, "chouyici_0"), true);
    show(seekChildByName(root_, "Image_2"), true);
    Node* finger = seekChildByName(root_, "finger_1");
    finger->setVisible(true);
    pulse(finger);
    // The filter tests against chouyici although it is hidden, and swallows touches outside it
    // until one begins inside. Nothing has to happen at that moment, so no callback is passed.
    addTouchFilter(seekChildByName(root_, "chouyici"), nullptr);
}

void extractGeneral::NewHandSecondGuide() {
    show(seekChildByName(root_, "Image_3"), true);
    show(seekChildByName(root_, "Image_2"), true);
    show(seekChildByName(root_, "choushici"), false);
    show(seekChildByName(root_, "chouyici_0"), false);
    Node* guideButton = seekChildByName(root_, "choushici_0");
    guideButton->setVisible(true);
    Node* finger = seekChildByName(root_, "finger_1");
    // The world position carries the button's place across different parents. Only x follows it: a
    // button at x 400 in the finger's parent puts the finger at 430, its y unchanged.
    const Vec2 at = finger->getParent()->convertToNodeSpace(worldPosition(guideButton));
    finger->setPositionX(at.x + 30);
    finger->setVisible(true);
    pulse(finger);
}

void extractGeneral::NewHandBackGuide() {
    auto* back = seekChildByNameWithRetType<Widget>(root_, "gobackbutton");
    Node* area = seekChildByName(root_, "gobackbuttonjia");
    if (backGuideShown_ || !back || !area) {
        return;
    }
    // Set after the lookups, so later events cannot stack a second veil, while a call that found
    // no button changes nothing.
    backGuideShown_ = true;
    show(seekChildByName(root_, "Image_3"), true);
    show(seekChildByName(root_, "Image_2"), false);

    // A copy cuts the hole: the layout's button has a parent of its own.
    engine::ClippingNode* veil = engine::ClippingNode::create();
    veil->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), VEIL_SIZE.width,
                                              VEIL_SIZE.height));
    // Inverted, the veil draws where the stencil does not; threshold 0 leaves the stencil's fully
    // transparent pixels dark, so the hole follows the button's picture.
    veil->setInverted(true);
    veil->setAlphaThreshold(0);
    addChild(veil, VEIL_DEPTH);
    Widget* stencil = back->clone();
    stencil->setScale(1.0f);
    stencil->setPosition(veil->convertToNodeSpace(worldPosition(back)));
    veil->setStencil(stencil);

    if (Node* place = seekChildByName(root_, "finger_1_0")) {
        engine::Sprite* finger = engine::Sprite::create("finger.png");
        finger->setRotation(90);
        finger->setPosition(convertToNodeSpace(worldPosition(place)));
        addChild(finger, BACK_FINGER_DEPTH);
        pulse(finger);
    }
    for (const char* name : {"finger_1", "finger_2"}) {
        if (Node* finger = seekChildByName(root_, name)) {
            finger->removeFromParent();
        }
    }
    addTouchFilter(area, [veil] { veil->setVisible(false); });
}

// Puts a layer on the screen that swallows touches until one begins inside target; that touch runs
// passed, if given, goes on to the button below and ends the filter. target must live as long as
// the layer.
void extractGeneral::addTouchFilter(Node* target, std::function<void()> passed) {
    engine::Layer* layer = engine::Layer::create();
    addChild(layer, FILTER_DEPTH);
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* filter = engine::EventListenerTouchOneByOne::create();
    filter->setSwallowTouches(true);
    filter->onTouchBegan = [target, dispatcher, filter, passed = std::move(passed)](
                               engine::Touch* touch, engine::Event*) {
        if (inWorldBox(target, touch->getLocation())) {
            // The same touch goes on to the button below.
            filter->setSwallowTouches(false);
            if (passed) {
                passed();
            }
            // Removed last, because the listener owns this lambda and the captures used above.
            dispatcher->removeEventListener(filter);
        }
        return true;
    };
    // Scene graph priority follows draw order, so the layer's depth decides whether the filter
    // sees a touch before the buttons; the listener also goes away with the layer.
    dispatcher->addEventListenerWithSceneGraphPriority(filter, layer);
}
