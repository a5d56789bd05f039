/*
 * Shows the results of a draw as a grid of cards and, at the right point of the tutorial, a guide
 * over them. init checks the layout, has createGeneralIcon build a card per stored result, then
 * decides by the player's tutorial marks whether a guide is due. Each card's tag is its index in
 * the stored results, which selectedItemEvent passes to the detail pop-up. The stored results
 * therefore have to last as long as the screen, and okCallback clears them only on closing.
 */
#include "shop/LotteryResults.h"

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Lottery.h"
#include "data/Music.h"
#include "data/Soldier.h"
#include "data/User.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "home/PopUpSetUp.h"
#include "shop/LotteryResultPop.h"

using engine::ImageView;
using engine::Node;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr int FIRST_LOTTERY_MARK = 5;
constexpr int SECOND_LOTTERY_MARK = 11;
constexpr int MAIN_GUIDE_MARK = 17;
constexpr int STARS = 5;
// The photo window's centre from the card's centre.
const engine::Vec2 PHOTO_OFFSET(-17, -10);
constexpr float PHOTO_SCALE = 0.5f;
constexpr float FRAGMENT_STENCIL_SCALE = 1.1f;

void show(Node* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

void setText(Node* root, const std::string& name, const std::string& text) {
    if (auto* label = seekChildByNameWithRetType<engine::Text>(root, name)) {
        label->setString(text);
    }
}

void setPicture(Node* root, const std::string& name, const std::string& picture) {
    if (auto* image = seekChildByNameWithRetType<ImageView>(root, name)) {
        image->loadTexture(picture);
    }
}

// The general's photo cut by `stencil` into the card's window.
void addPhoto(Widget* card, engine::VariantMap& general, const char* stencil, float stencilScale) {
    // Without the holder, stencil or photo the card simply stays without a picture.
    Node* holder = seekChildByName(card, "Image_26");
    engine::Sprite* window = engine::Sprite::create(stencil);
    engine::Sprite* photo = engine::Sprite::create(general["photoname"].asString());
    if (!holder || !window || !photo) {
        return;
    }
    window->setScale(stencilScale);
    photo->setScale(PHOTO_SCALE);
    engine::ClippingNode* clip = engine::ClippingNode::create(window);
    clip->setInverted(false);
    // With a threshold of 0 the stencil's transparent pixels cut the photo away, so it takes the
    // shape drawn in the picture and not its rectangle.
    clip->setAlphaThreshold(0);
    clip->addChild(photo);
    const engine::Size size = card->getContentSize();
    // A card of 120 x 160 has its centre at (60, 80), which puts the photo at (43, 70).
    clip->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f) + PHOTO_OFFSET);
    holder->addChild(clip);
}

// A picture named by the general's quality row.
std::string framePicture(engine::VariantMap& general, const char* column) {
    engine::VariantMap frames = general["generalcoefficient"].asVariantMap();
    return frames[column].asString();
}

void showStars(Node* card, int quality) {
    for (int n = 1; n <= STARS; ++n) {
        // Quality 3 lights stars 1 to 3 and darkens 4 and 5, so a clone never keeps the template's
        // own stars.
        setPicture(card, "star" + std::to_string(n), quality < n ? "hei1.png" : "star1.png");
    }
}

}  // namespace

LotteryResults* LotteryResults::create() {
    return engine::createWithInit<LotteryResults>();
}

bool LotteryResults::init() {
    if (!Layer::init()) {
        return false;
    }
    data::User* user = data::User::getInstance();
    firstLottery_ = user->getNewHandbyMark(FIRST_LOTTERY_MARK);
    secondLottery_ = user->getNewHandbyMark(SECOND_LOTTERY_MARK);
    mainEnded_ = user->getNewHandbyMark(MAIN_GUIDE_MARK) != 0;
    root_ = engine::LayoutLoader::createNode("choujiangjieguo2.csb");
    auto* ok = seekChildByNameWithRetType<Widget>(root_, "gobackjia");
    Node* grid = seekChildByName(root_, "Image_7");
    template_ = seekChildByNameWithRetType<Widget>(grid, "iconbox1");
    if (!ok || !grid || !template_ || !seekChildByName(root_, "gobackbutton")) {
        return false;
    }
    // The parts are checked once on the template, because every card is a clone of it.
    for (const char* name : {"Image_26", "Image", "number", "soldierkuang", "soldiericon",
                             "generalname", "star1", "star2", "star3", "star4", "star5"}) {
        if (!seekChildByName(template_, name)) {
            return false;
        }
    }
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_);
    onTouch(ok, this, &LotteryResults::okCallback);
    createGeneralIcon();

    // A mark other than 0 means its guide is still due, and it is set to 0 once shown. A pending
    // first guide holds back the second, even while the main guide has not ended and neither can
    // be shown.
    if (firstLottery_ != 0) {
        if (mainEnded_) {
            newhandGuide();
            user->setNewHandbyMark(FIRST_LOTTERY_MARK, 0);
        }
    } else if (secondLottery_ != 0 && mainEnded_) {
        secondNewHandGuide();
        user->setNewHandbyMark(SECOND_LOTTERY_MARK, 0);
    }
    return true;
}

void LotteryResults::createGeneralIcon() {
    const engine::VariantVector results = data::Lottery::getInstance()->getLotteryResultsList();
    Node* grid = seekChildByName(root_, "Image_7");
    // Only cloned, never shown.
    template_->retain();
    template_->removeFromParent();
    const std::vector<int> soldiers = data::General::getInstance()->getAllSoldierId();
    const engine::Size size = template_->getContentSize();
    const engine::Vec2 first = template_->getPosition();
    data::General* generals = data::General::getInstance();
    // Counts whole generals only, to pair them with the soldier ids by position: for general,
    // fragment, general the two generals get soldiers[0] and soldiers[1].
    int k = -1;
    for (int i = 0; i < static_cast<int>(results.size()); ++i) {
        Widget* card = template_->clone();
        card->setTag(i);
        card->setTouchEnabled(true);
        const int column = i % PER_ROW;
        // There are only two rows: each index from PER_ROW on gets the lower y, so the results
        // have to fit into 2 * PER_ROW cards.
        const float y = i < PER_ROW ? first.y : first.y - size.height - ROW_GAP;
        card->setPosition(first.x + column * (size.width + CARD_GAP), y);
        grid->addChild(card);
        // The count and soldier parts start hidden, and each kind of result turns on only its own.
        show(seekChildByName(card, "number"), false);
        show(seekChildByName(card, "soldierkuang"), false);
        show(seekChildByName(card, "soldiericon"), false);

        engine::VariantMap result = results[i].asVariantMap();
        engine::VariantMap general;
        if (result.count("gid")) {
            general = generals->getGeneralByGID(result["gid"].asInt());
            addPhoto(card, general, "choujiangnei.png", 1.0f);
            setPicture(card, "Image", framePicture(general, "gbwaikuang"));
            ++k;
            // When there are fewer soldier ids than generals, the later cards stay without a
            // soldier icon.
            if (k < static_cast<int>(soldiers.size())) {
                show(seekChildByName(card, "soldierkuang"), true);
                show(seekChildByName(card, "soldiericon"), true);
                setPicture(card, "soldiericon",
                           data::Soldier::getInstance()->getSoldierIcon(soldiers[k]));
            }
        } else if (result.count("gfid")) {
            setText(card, "number", result["num"].asString());
            show(seekChildByName(card, "number"), true);
            general = generals->getGeneralByGID(result["gfid"].asInt());
            addPhoto(card, general, "suipian222.png", FRAGMENT_STENCIL_SCALE);
            setPicture(card, "Image", framePicture(general, "choujiangkuang"));
        }
        // A result with neither id keeps the template's stars and name.
        if (!general.empty()) {
            showStars(card, general["quality"].asInt());
            setText(card, "generalname", general["name"].asString());
        }
        onTouch(card, this, &LotteryResults::selectedItemEvent);
    }
    template_->release();
    template_ = nullptr;
}

void LotteryResults::okCallback(engine::Ref*, TouchType type) {
    pressLook(seekChildByName(root_, "gobackbutton"), type, 1.1f, {TouchType::ENDED});
    // closed_ lets only the first release through, so the event is sent and the results are
    // cleared once.
    if (type != TouchType::ENDED || closed_) {
        return;
    }
    closed_ = true;
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    custom::send(LOTTERY_BACK_MAIN);
    data::Lottery::getInstance()->clearLotteryResultsList();
    // Comes last, since leaving the parent may destroy this object.
    removeFromParent();
}

void LotteryResults::selectedItemEvent(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    // A null detail, from a layout that lacks a name, just opens nothing.
    if (LotteryResultPop* detail = LotteryResultPop::create(static_cast<Node*>(sender)->getTag())) {
        addChild(detail, DETAIL_DEPTH);
    }
}

void LotteryResults::newhandGuide() {
    guideStep("lottery.csb", "listen_layer4", FIRST_HINT_SECONDS, firstHintShown_, nullptr);
}

void LotteryResults::secondNewHandGuide() {
    guideStep("secondlottery.csb", "listen_layer5", SECOND_HINT_SECONDS, secondHintShown_,
              "Text_2");
}

// Lays a guide and a dark veil over the results and waits for a touch, which counts only once the
// hint has appeared. hintShown is captured by reference and written later, so it must be a member
// such as firstHintShown_ and never a local variable.
void LotteryResults::guideStep(const char* file, const char* veilName, float hintSeconds,
                               bool& hintShown, const char* shownText) {
    Node* guide = engine::LayoutLoader::createNode(file);
    guide->setContentSize(engine::Director::getInstance()->getVisibleSize());
    if (shownText) {
        show(seekChildByName(guide, shownText), true);
    }
    if (Node* hint = seekChildByName(guide, "dianjirenyi_1")) {
        hint->setVisible(false);
        hint->runAction(engine::Sequence::create(
            engine::DelayTime::create(hintSeconds), engine::CallFunc::create([hint, &hintShown] {
                hint->setVisible(true);
                hint->setScale(1.1f);
                // The hint shrinks to 0.9 and grows back to 1.1 in 1.2 s, over and over, until the
                // guide is removed.
                hint->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::ScaleTo::create(0.6f, 0.9f), engine::ScaleTo::create(0.6f, 1.1f))));
                hintShown = true;
            })));
    }
    engine::LayoutLoader::doLayout(guide);
    addChild(guide, GUIDE_DEPTH);

    engine::LayerColor* veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150));
    addChild(veil, GUIDE_VEIL_DEPTH, veilName);
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so this listener does not keep them from the cards and buttons
    // below.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [guide, veil, dispatcher, listener, &hintShown](engine::Touch*,
                                                                             engine::Event*) {
        // Earlier touches change nothing, which gives the player hintSeconds to read. The first
        // one after that removes the guide, hides the veil and ends the listening.
        if (hintShown) {
            guide->removeFromParent();
            veil->setVisible(false);
            dispatcher->removeEventListener(listener);
        }
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, veil);
}
