/*
 * Builds the pop-up that shows one chariot's model and texts, and plays its skill effect on
 * demand. The set-up fills the layout and ties the button to the chariot id; a release then looks
 * that id up in a table and either adds the effects at once or runs a tagged sequence of bursts
 * with the button blocked. The sequence runs on the pop-up, while an effect runs its own actions
 * and removes itself. Closing therefore has to stop only the sequence, by its tag, before the
 * slide out.
 */
#include "shop/Checkskill.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/ui/Button.h"
#include "home/PopUpSetUp.h"

using engine::Node;
using engine::Vec2;
using engine::Widget;

namespace {

// How chariot `cid`'s skill is shown: `items` effects at points drawn around `offset`, from half
// the visible height above it. Falling ones come in three bursts 0.2 s apart, drop to their
// point in 0.5 s looping their flight, then play their end once and go `seconds` later; the
// others play once where they appear and go after `seconds`.
struct Demonstration {
    int cid;
    // Loaded twice per item: once for the node, once for the timeline that animates it.
    const char* layout;
    int items;
    float scale;
    Vec2 offset;
    int depth;
    bool falls;
    float seconds;
};

// A gap follows each burst, the last one too, so the button is blocked for 3 × 0.2 + 0.7 = 1.3 s.
// The last burst starts at 0.4 s and its items go 1 s later, at 1.4 s.
constexpr int BURSTS = 3;
constexpr float BURST_GAP = 0.2f;
constexpr float FALL_SECONDS = 0.5f;
// After the last burst, until the button takes touches again.
constexpr float SETTLE_SECONDS = 0.7f;
// While an item falls, frames 0 to this one loop.
constexpr int FLIGHT_LAST_FRAME = 11;
constexpr int MODEL_DEPTH = 1;
constexpr float MODEL_LEFT = 30;
// The quality-5 models are drawn for the home scene's carousel.
constexpr float MODEL_SCALE = 0.45f;
constexpr int MODEL_QUALITY = 5;
constexpr char MODEL_TIMELINE[] = "zhuque1.csb";
constexpr char CARRIED_GENERAL[] = "wujiang";

const Demonstration kDemonstrations[] = {
    {2, "skilleffect/tianhuo.csb", 6, 0.8f, Vec2(800, 200), 3, true, 0.5f},
    {3, "skilleffect/bingshuang.csb", 6, 0.8f, Vec2(800, 200), 3, true, 0.5f},
    {4, "skilleffect/leidian.csb", 6, 0.8f, Vec2(800, 200), 3, true, 0.5f},
    {5, "skilleffect/kuangfeng.csb", 5, 1.5f, Vec2(800, 120), 3, false, 1.25f},
    {6, "skilleffect/egui.csb", 5, 2.5f, Vec2(800, 150), 100, false, 1.4666667f},
};

// A linear search by id; null for an id outside the table, which the caller must check.
const Demonstration* demonstrationOf(int cid) {
    for (const Demonstration& demonstration : kDemonstrations) {
        if (demonstration.cid == cid) {
            return &demonstration;
        }
    }
    return nullptr;
}

// One item of the demonstration, added to the pop-up.
void addItem(Node* pop, const Demonstration& demonstration) {
    // Two draws per item, in item order: an angle taken as radians, and a distance.
    const float angle = static_cast<float>(custom::Random::below(360));
    const float distance = static_cast<float>(custom::Random::below(400));
    // For chariot 2, an angle of 0 and a distance of 100 give (100 + 800, 0 + 200) = (900, 200).
    const Vec2 point(distance * std::cos(angle) + demonstration.offset.x,
                     distance * std::sin(angle) + demonstration.offset.y);
    const float height = engine::Director::getInstance()->getVisibleSize().height;

    Node* item = engine::LayoutLoader::createNode(demonstration.layout);
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline(demonstration.layout);
    item->runAction(timeline);
    item->setScale(demonstration.scale);
    // With a visible height of 640 the item starts 320 above its point. A falling item moves down
    // from here; the others stay here, so their offset is lower than the place where they are
    // seen.
    item->setPosition(point + Vec2(0, height * 0.5f));
    pop->addChild(item, demonstration.depth);
    if (demonstration.falls) {
        timeline->gotoFrameAndPlay(0, FLIGHT_LAST_FRAME, true);
        // The steps run in order on the item itself: the fall, the replay from frame 0 without
        // looping, the wait, the removal. The timeline runs on the same item, so the bare pointer
        // in the callback is used only while the item is still there.
        item->runAction(engine::Sequence::create(
            engine::MoveTo::create(FALL_SECONDS, point),
            engine::CallFunc::create([timeline] { timeline->gotoFrameAndPlay(0, false); }),
            engine::DelayTime::create(demonstration.seconds), engine::RemoveSelf::create()));
    } else {
        timeline->gotoFrameAndPlay(0, false);
        item->runAction(engine::Sequence::create(engine::DelayTime::create(demonstration.seconds),
                                                 engine::RemoveSelf::create()));
    }
}

}  // namespace

Checkskill* Checkskill::create(int cid) {
    return engine::createWithInit<Checkskill>(cid);
}

// Must succeed before the pop-up is used: the callbacks use look_ without checking it.
bool Checkskill::init(int cid) {
    if (!PopBase::init()) {
        return false;
    }
    root_ = addCentredLayout(this, "zhanchejinengtanchuang.csb");
    auto* background = seekChildByNameWithRetType<Widget>(root_, "beijing");
    Node* iconbox = seekChildByName(root_, "iconbox");
    look_ = seekChildByNameWithRetType<engine::Button>(root_, "lookskilljia");
    if (!background || !iconbox || !look_) {
        return false;
    }
    background->setTouchEnabled(true);
    onTouch(background, this, &Checkskill::closeCallback);

    data::Chariot* chariots = data::Chariot::getInstance();
    const std::string file =
        chariots->getChariotByCidAndQuality(cid, MODEL_QUALITY)["photo"].asString();
    Node* model = engine::LayoutLoader::createNode(file);
    const engine::Size size = iconbox->getContentSize();
    // The middle of the box, moved 30 to the left: in a box 300 wide, x is 150 - 30 = 120.
    model->setPosition(size.width * 0.5f - MODEL_LEFT, size.height * 0.5f);
    model->setScale(MODEL_SCALE);
    // The same timeline file serves every chariot's model, whatever file the model itself came
    // from.
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline(MODEL_TIMELINE);
    model->runAction(timeline);
    // Start and end are both frame 0, so the model is held in its first pose instead of moving.
    timeline->gotoFrameAndPlay(0, 0, true);
    iconbox->addChild(model, MODEL_DEPTH);
    // Optional: a model without this node is shown as it is, and the pop-up still opens.
    if (Node* general = seekChildByName(model, CARRIED_GENERAL)) {
        general->setVisible(false);
    }

    engine::VariantMap row = chariots->getChariotByCid(cid);
    setChildText(root_, "chariotname", row["name"].asString());
    setChildText(root_, "des1", row["putonggongji"].asString());
    setChildText(root_, "des2", row["zhancheji"].asString());
    // The id travels in the closure because the class keeps no copy of it.
    look_->addTouchEventListener([this, cid](engine::Ref* sender, Widget::TouchEventType type) {
        checkskillCallback(sender, type, cid);
    });
    return true;
}

void Checkskill::checkskillCallback(engine::Ref*, Widget::TouchEventType type, int cid) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    const Demonstration* demonstration = demonstrationOf(cid);
    if (!demonstration) {
        return;
    }
    // Nothing is blocked here: the items of several taps may overlap, and each removes itself
    // after its own time.
    if (!demonstration->falls) {
        for (int i = 0; i < demonstration->items; ++i) {
            addItem(this, *demonstration);
        }
        return;
    }
    // Blocked before the sequence starts, so a second tap cannot start another one under the same
    // tag; the last step lifts the block.
    look_->setTouchEnabled(false);
    std::vector<engine::FiniteTimeAction*> steps;
    for (int burst = 0; burst < BURSTS; ++burst) {
        // The demonstration is an entry of the constant table, so the pointer stays valid however
        // late the burst runs. The points are drawn when the burst runs, not when the steps are
        // built.
        steps.push_back(engine::CallFunc::create([this, demonstration] {
            for (int i = 0; i < demonstration->items; ++i) {
                addItem(this, *demonstration);
            }
        }));
        steps.push_back(engine::DelayTime::create(BURST_GAP));
    }
    steps.push_back(engine::DelayTime::create(SETTLE_SECONDS));
    steps.push_back(engine::CallFunc::create([this] { look_->setTouchEnabled(true); }));
    engine::Action* run = engine::Sequence::createWithVector(steps);
    run->setTag(DEMONSTRATION_TAG);
    runAction(run);
}

// Stopping the tagged sequence also drops its last step, the one that would enable the button.
// Items already added are not touched by this, as their actions run on themselves.
void Checkskill::closeCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    // No burst after the close, and the button stays untouchable while it slides out.
    stopActionByTag(DEMONSTRATION_TAG);
    moveOut();
}
