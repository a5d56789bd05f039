/*
 * Shows one general in detail and turns taps into composes, sales and battles. init fills the
 * layout from the general's row, adds the drop lines and ends by listening for events. The buttons
 * leave the shown count alone: a compose goes to the data model and a sale to SalePop, and the
 * label is rewritten when the outcome event arrives. A drop line finds its stage through
 * dropStages_, indexed by the line's tag. Requests for a shop are answered only when they carry
 * this pop-up's source number.
 */
#include "growth/GeneralBookPop.h"

#include <string>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Fragment.h"
#include "data/FragmentPrice.h"
#include "data/General.h"
#include "data/Level.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "growth/GeneralView.h"
#include "growth/GeneralbookAnimation.h"
#include "growth/SalePop.h"
#include "home/BuyCoin.h"
#include "home/CoinPop.h"
#include "home/GotoBattle.h"
#include "home/PopUpSetUp.h"
#include "home/YuanbaoPop.h"
#include "sdk/MobClickCpp.h"

using engine::Node;
using engine::Variant;
using engine::VariantMap;
using engine::Vec2;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

// The pop-up's source number: the gold prompt of a compose and the shops it leads to.
constexpr int SOURCE = 4;
// Depths among the pop-up's own children, with the layout at the default 0. Shops, notices and the
// compose animation lie over the gold prompt and the battle pop-up, and the background lies behind
// them all.
constexpr int POP_DEPTH = 100;
constexpr int GOLD_PROMPT_DEPTH = 1;
constexpr int BATTLE_DEPTH = 2;
constexpr int BACKGROUND_DEPTH = -1;
constexpr float PORTRAIT_SCALE = 1.5f;
// The portrait moved so that its face (the 120 x 120 square at (100, 110) from its top-left
// corner) fills the fragment's shard.
const Vec2 FACE_IN_SHARD(-32, 42);
// The first drop line stands this far right of the template.
constexpr float DROP_LINE_SHIFT = 200;

// Reads the same field that init shows as the required number, so the check in a compose matches
// the label.
int requiredFragments(int gid) {
    return valueOf(mapOf(data::General::getInstance()->generalRow(gid), "fragmentprice"),
                   "requirefragment")
        .asInt();
}

Vec2 middleOf(const Node* node) {
    return Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

}  // namespace

GeneralBookPop* GeneralBookPop::create(int gid, bool free) {
    return engine::createWithInit<GeneralBookPop>(gid, free);
}

// Looks up the nodes it depends on first and gives up before anything is added if one is missing.
// gid is not kept in a member: the button callbacks carry it by value.
bool GeneralBookPop::init(int gid, bool free) {
    if (!PopBase::init()) {
        return false;
    }
    free_ = free;
    root_ = engine::LayoutLoader::createNode("wujiangtujian3.csb");
    Node* portraitBox = seekChildByName(root_, "iconbox");
    Node* fragmentBox = seekChildByName(root_, "smallicon");
    Node* dropLine = seekChildByNameWithRetType<engine::Text>(root_, "fallinglevel");
    auto* sale = seekChildByNameWithRetType<Widget>(root_, "maichujia");
    auto* compose = seekChildByNameWithRetType<Widget>(root_, "hechengjia");
    if (!portraitBox || !fragmentBox || !dropLine || !sale || !compose ||
        !seekChildByName(root_, "beijing")) {
        return false;
    }
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_);
    const VariantMap& general = data::General::getInstance()->generalRow(gid);
    const std::string photo = valueOf(general, "photoname").asString();

    // The layout's own background is hidden, and a touchable panel the size of the screen takes
    // its place, so that a release outside the controls can close the pop-up.
    seekChildByName(root_, "beijing")->setVisible(false);
    engine::Layout* background = engine::Layout::create();
    background->setContentSize(engine::Director::getInstance()->getVisibleSize());
    background->setTouchEnabled(true);
    background->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { clickBeijingCallback(sender, type); });
    addChild(background, BACKGROUND_DEPTH, "beijing");

    engine::Sprite* portrait = engine::Sprite::create(photo);
    portrait->setScale(PORTRAIT_SCALE);
    portrait->setPosition(middleOf(portraitBox));
    portraitBox->addChild(portrait);

    const VariantMap& frames = mapOf(general, "generalcoefficient");
    showPicture(seekChildByName(root_, "suipiankuang"), valueOf(frames, "suipiankuang").asString());
    // The picture is the stencil. Not inverted, the clip keeps the part of the face that lies
    // inside the shard and drops the rest.
    engine::ClippingNode* shard =
        engine::ClippingNode::create(engine::Sprite::create("suipiannei.png"));
    shard->setInverted(false);
    shard->setAlphaThreshold(0);
    engine::Sprite* face = engine::Sprite::create(photo);
    face->setPosition(FACE_IN_SHARD);
    shard->addChild(face);
    shard->setPosition(middleOf(fragmentBox));
    fragmentBox->addChild(shard);

    setChildText(root_, "generalname", valueOf(general, "name").asString());
    showStars(root_, "star", valueOf(general, "quality").asInt());
    const VariantMap& skill = mapOf(general, "skill");
    setChildText(root_, "skillname", valueOf(skill, "skillname").asString());
    setChildText(root_, "skilldes", valueOf(skill, "skilldes").asString());

    addDropLines(valueOf(general, "fallinglevel").asVariantVector());

    const VariantMap& price = mapOf(general, "fragmentprice");
    setChildText(root_, "hadfragment",
                 std::to_string(data::Fragment::getInstance()->getFragmentNumByGid(gid)));
    setChildText(root_, "requiredfragment", valueOf(price, "requirefragment").asString());
    setChildText(root_, "composecoin", valueOf(price, "composeprice").asString());

    sale->setTouchEnabled(true);
    sale->addTouchEventListener([this, gid](engine::Ref* sender, TouchType type) {
        fragmentSaleCallback(sender, type, gid);
    });
    compose->setTouchEnabled(true);
    compose->addTouchEventListener([this, gid](engine::Ref* sender, TouchType type) {
        fragmentComposeCallback(sender, type, gid);
    });
    initEventListener();
    return true;
}

// Clones the template line once for each drop and then removes it, so this can run only once per
// pop-up. It keeps dropStages_ and the tags in step: the line with tag k belongs to
// dropStages_[k].
void GeneralBookPop::addDropLines(const engine::VariantVector& drops) {
    auto* model = seekChildByNameWithRetType<Widget>(root_, "fallinglevel");
    // Lines are the pop-up's own children, over the layout: the template's place in its space.
    const Vec2 at = convertToNodeSpace(worldPosition(model)) + Vec2(DROP_LINE_SHIFT, 0);
    for (const Variant& drop : drops) {
        const VariantMap& row = drop.asVariantMap();
        // The size before the push is the index this drop's stage is about to get.
        const int k = static_cast<int>(dropStages_.size());
        Widget* line = model->clone();
        line->setPosition(at + Vec2(0, static_cast<float>(k) * line->getContentSize().height / 2));
        line->setTag(k);
        addChild(line);
        static_cast<engine::Text*>(line)->setString(valueOf(row, "fallinglevels").asString());
        dropStages_.push_back(valueOf(row, "barrier").asInt());
        line->setTouchEnabled(true);
        line->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { goToBattleCallback(sender, type); });
    }
    // Waits until after the loop because the clones are made from it. With no drops it still goes,
    // so no placeholder text stays on screen.
    model->removeFromParentAndCleanup(true);
}

// One handler serves both outcomes, as "num" is the count left after either of them.
void GeneralBookPop::initEventListener() {
    auto showHeld = [this](const VariantMap& outcome) {
        setChildText(root_, "hadfragment", std::to_string(valueOf(outcome, "num").asInt()));
    };
    addListener(AFTER_SALE_FRAGMENT, showHeld);
    addListener(AFTER_COMPOSE_FRAGMENT, showHeld);
    // Other screens use these events with their own numbers, the catalogue behind this pop-up with
    // 13. Without the test, one request could open a shop here as well.
    addListener(JINBI_GOUMAI_TIAOZHUAN, [this](int source) {
        if (source == SOURCE) {
            addChild(CoinPop::create(SOURCE), POP_DEPTH);
        }
    });
    addListener(YUANBAO_BUZU, [this](int source) {
        if (source == SOURCE) {
            addChild(YuanbaoPop::create(), POP_DEPTH);
        }
    });
}

// Checks fragments before gold, so a player short of both sees the fragment notice. The price
// charged is looked up by the general's quality and not read back from the label.
void GeneralBookPop::fragmentComposeCallback(engine::Ref*, TouchType type, int gid) {
    const int price = data::FragmentPrice::getInstance()->getComposePriceByquality(
        data::General::getInstance()->getGeneralQuality(gid));
    // Comes before the test for ENDED so that the button's look follows the other touch phases
    // too.
    pressLook(seekChildByName(root_, "fragmentCompose"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    const int need = requiredFragments(gid);
    // Holding exactly the needed number is enough: with 30 needed, 29 is refused and 30 goes on.
    if (data::Fragment::getInstance()->getFragmentNumByGid(gid) < need) {
        addChild(LabelUpEffects("碎片不足."), POP_DEPTH);
        return;
    }
    if (data::User::getInstance()->getGold() < price) {
        // The prompt is given this pop-up's source number, the one the two shop listeners test
        // for.
        addChild(BuyCoin::create(SOURCE), GOLD_PROMPT_DEPTH);
        return;
    }
    const int cost = free_ ? 0 : price;
    umeng::MobClickCpp::eventWithAttributesString("consume_gold", "", cost);
    // The animation is only decoration: if it cannot be made, the compose still goes ahead.
    if (GeneralbookAnimation* animation = GeneralbookAnimation::create(gid)) {
        addChild(animation, POP_DEPTH);
    }
    // Fragments are passed as a change and gold as a cost: a need of 30 goes in as -30, while the
    // price stays positive.
    data::General::getInstance()->composeUserGeneralFragment(gid, -need, cost);
}

// Sells nothing itself. SalePop gets the count read at the moment of the tap, so composes made
// since this pop-up opened are already taken off.
void GeneralBookPop::fragmentSaleCallback(engine::Ref*, TouchType type, int gid) {
    pressLook(seekChildByName(root_, "fragmentSale"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    if (SalePop* pop =
            SalePop::create(gid, data::Fragment::getInstance()->getFragmentNumByGid(gid))) {
        addChild(pop);
    }
}

void GeneralBookPop::goToBattleCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // The tag set in addDropLines leads back to the stage; at() throws if the two ever fall out of
    // step.
    const int line = static_cast<Node*>(sender)->getTag();
    const int stage = dropStages_.at(static_cast<size_t>(line));
    // Open once passed: the progress is the highest stage passed.
    if (stage <= data::Level::getInstance()->getProgressnormal()) {
        // Equality counts as open: with progress 12, stage 12 can be fought and stage 13 brings
        // the notice.
        if (GotoBattle* pop = GotoBattle::create(stage)) {
            addChild(pop, BATTLE_DEPTH);
        }
    } else {
        addChild(LabelUpEffects("关卡未解锁，请去出征界面解锁此关."), POP_DEPTH);
    }
}

// Reached from the full-screen panel made in init, not from the hidden node of the same name in
// the layout.
void GeneralBookPop::clickBeijingCallback(engine::Ref*, TouchType type) {
    closeOnRelease(this, type);
}
