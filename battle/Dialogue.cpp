/*
 * Plays a stage's conversation line by line and reports its end with COUNT_DOWN. init builds the
 * panel and shows the first line; after that each accepted tap goes through next, which either
 * calls refreshPanel or finishes. ready_ holds taps back while a line is new, and finished_ keeps
 * the event from being sent twice.
 */
#include "battle/Dialogue.h"

#include "battle/UnitEffects.h"
#include "core/EventNames.h"
#include "core/SwallowingLayout.h"
#include "core/UIHelpers.h"
#include "data/Dialogue.h"
#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

using engine::Widget;

namespace {

constexpr int TOUCH_Z = 1;
constexpr int HINT_Z = 100;
constexpr int LEFT_SPEAKER = 1;
constexpr int RIGHT_SPEAKER = 2;

}  // namespace

Dialogue* Dialogue::create() {
    return engine::createWithInit<Dialogue>();
}

bool Dialogue::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    root_ = engine::LayoutLoader::createNode("duihua.csb");
    animation_ = engine::LayoutLoader::createTimeline("duihua.csb");
    root_->setContentSize(visible);
    root_->runAction(animation_);
    animation_->gotoFrameAndPlay(0, false);
    // Runs after the content size is set, so that the layout is arranged for the visible area.
    engine::LayoutLoader::doLayout(root_);
    addChild(root_);

    engine::Layout* touch = createSwallowingLayout(visible, engine::Vec2());
    touch->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { next(sender, type); });
    // Lies above the panel and takes the taps for the whole visible area.
    addChild(touch, TOUCH_Z);

    engine::Sprite* hint = engine::Sprite::create("dianjirenyi.png");
    hint->setPosition(engine::Vec2(visible.width / 2, visible.height - 200));
    addChild(hint, HINT_Z);
    hint->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.6f, 0.9f), engine::ScaleTo::create(0.6f, 1.1f))));

    left_ = seekChildByName(root_, "left");
    right_ = seekChildByName(root_, "right");
    leftText_ = seekChildByNameWithRetType<engine::Text>(root_, "Text_1");
    rightText_ = seekChildByNameWithRetType<engine::Text>(root_, "Text_1_0");
    lines_ = data::Dialogue::getInstance()->getDialogueThisLevel();
    count_ = static_cast<int>(lines_.size());
    if (count_ == 0) {
        // Sent once the interface has named this layer "dia", so that it can remove it.
        finished_ = true;
        runAfter(this, 0, [] { custom::send(COUNT_DOWN); });
        return true;
    }
    refreshPanel();
    return true;
}

void Dialogue::refreshPanel() {
    // Needs index_ below count_; init and next both check this before calling.
    const engine::VariantMap& line = lines_[index_].asVariantMap();
    const auto who = line.find("who");
    const auto text = line.find("dialogue");
    const int speaker = who == line.end() ? 0 : who->second.asInt();
    const std::string said = text == line.end() ? std::string() : text->second.asString();
    // For any other speaker, or a missing "who", both sides stay as they were, but the animation
    // and the waiting time still start again.
    if (speaker == LEFT_SPEAKER || speaker == RIGHT_SPEAKER) {
        const bool left = speaker == LEFT_SPEAKER;
        if (left_) {
            left_->setVisible(left);
        }
        if (right_) {
            right_->setVisible(!left);
        }
        if (engine::Text* label = left ? leftText_ : rightText_) {
            label->setString(said);
        }
    }
    animation_->gotoFrameAndPlay(0, false);
    ready_ = false;
    // next refuses taps until this has run, so taps cannot pile up several of these timers.
    runAfter(this, READ_SECONDS, [this] { ready_ = true; });
}

void Dialogue::next(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !ready_ || finished_) {
        return;
    }
    // With three lines, the third accepted tap raises index_ to 3 and ends the dialogue, so
    // index() then equals the number of lines.
    if (++index_ == count_) {
        finished_ = true;
        // Sent last, with finished_ already set: the receiver removes this layer, so no member
        // should be used after it.
        custom::send(COUNT_DOWN);
        return;
    }
    refreshPanel();
}
