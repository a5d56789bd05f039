/*
 * Plays the reveal of a draw as one long sequence of actions on the layer, built in advance from
 * the number of results. The results are taken from the data model once, and a running index picks
 * the next one, tags its picture and later finds that picture again for removal. The sequence and
 * the skip button both end in the same guarded send, so whichever comes first announces the end.
 */
#include "shop/ChoujiangAnimation.h"

#include <vector>

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Lottery.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using engine::Widget;

namespace {

constexpr char PARTICLE[] = "wujiangchouqu.plist";
constexpr float PICTURE_SCALE = 1.5f;
constexpr float PICTURE_SCALE_SECONDS = 0.3f;
constexpr float PICTURE_RAISE = 15.0f;
constexpr float PARTICLE_RAISE = 70.0f;

}  // namespace

ChoujiangAnimation* ChoujiangAnimation::create(int count) {
    return engine::createWithInit<ChoujiangAnimation>(count);
}

bool ChoujiangAnimation::init(int count) {
    if (!Layer::init()) {
        return false;
    }
    root_ = engine::LayoutLoader::createNode("choujiangdonghua.csb");
    engine::Node* outerRing = seekChildByName(root_, "waiyuan");
    engine::Node* innerRing = seekChildByName(root_, "neiyuan");
    auto* skip = seekChildByNameWithRetType<Widget>(root_, "skipbuttonjia");
    auto* skipPicture = seekChildByNameWithRetType<engine::Button>(root_, "skipbutton");
    // The name text is checked though not kept, because showGeneral looks it up again and uses it
    // without a check.
    if (!outerRing || !innerRing || !skip || !skipPicture ||
        !seekChildByNameWithRetType<engine::Text>(root_, "generalname")) {
        return false;
    }
    // The size has to be set before doLayout, which arranges the children for the size it finds.
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_);
    skipPicture->setTitleText("跳过");
    results_ = data::Lottery::getInstance()->getLotteryResultsList();

    // The whole run lasts 0.5 s plus 1 s per result: 1.5 s for a count of 1, 10.5 s for 10.
    std::vector<engine::FiniteTimeAction*> steps;
    // Started from a callback on the rings themselves, since an endless action cannot be a step of
    // a sequence. The rings turn in opposite directions, one full turn in 2 s.
    steps.push_back(engine::CallFunc::create([outerRing, innerRing] {
        outerRing->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(TURN_SECONDS, 360)));
        innerRing->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(TURN_SECONDS, -360)));
    }));
    steps.push_back(engine::DelayTime::create(START_SECONDS));
    for (int i = 0; i < count; ++i) {
        steps.push_back(engine::CallFunc::create([this] {
            const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
            engine::ParticleSystem* burst = engine::ParticleSystem::create(PARTICLE);
            burst->setPosition(visible.width * 0.5f, visible.height * 0.5f + PARTICLE_RAISE);
            burst->setScale(1.0f);
            // The burst removes itself when its particles are done; no later step looks for it.
            burst->setAutoRemoveOnFinish(true);
            addChild(burst, PARTICLE_DEPTH);
            reveal();
        }));
        steps.push_back(engine::DelayTime::create(REVEAL_SECONDS));
        steps.push_back(engine::CallFunc::create([this] {
            // reveal has already counted on, so the picture on show carries the previous number:
            // after the first result revealed_ is 1 and the picture's tag is 0. Finding none is
            // normal when the result had no picture.
            if (engine::Node* shown = getChildByTag(revealed_ - 1)) {
                shown->removeFromParent();
            }
        }));
    }
    steps.push_back(engine::CallFunc::create([this] {
        sendOver();
        removeFromParent();
    }));
    runAction(engine::Sequence::createWithVector(steps));

    skip->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        skipanimationCallback(sender, type);
    });
    return true;
}

// Past the end of the list nothing is shown, but the index still moves on, so the removal step
// never looks for the tag of an earlier result.
void ChoujiangAnimation::reveal() {
    if (revealed_ < static_cast<int>(results_.size())) {
        const engine::VariantMap& result = results_[revealed_].asVariantMap();
        if (auto gid = result.find("gid"); gid != result.end()) {
            showGeneral(gid->second.asInt());
        }
        // An id under this key goes through the same general lookup as "gid".
        if (auto gfid = result.find("gfid"); gfid != result.end()) {
            showGeneral(gfid->second.asInt());
        }
    }
    ++revealed_;
}

void ChoujiangAnimation::showGeneral(int gid) {
    engine::VariantMap general = data::General::getInstance()->getGeneralByGID(gid);
    // Without a picture the name below is still shown.
    engine::Sprite* picture = engine::Sprite::create(general["photoname"].asString());
    if (picture) {
        engine::Node* innerRing = seekChildByName(root_, "neiyuan");
        // The ring's position is in its parent's coordinates, but the picture is a child of this
        // layer, so the point goes through world coordinates.
        const engine::Vec2 at = convertToNodeSpace(
            innerRing->getParent()->convertToWorldSpace(innerRing->getPosition()));
        picture->setTag(revealed_);
        picture->setPosition(at + engine::Vec2(0, PICTURE_RAISE));
        addChild(picture, PICTURE_DEPTH);
        // Grows from its natural size to 1.5 times in 0.3 s, well within the second it is shown.
        picture->runAction(engine::ScaleTo::create(PICTURE_SCALE_SECONDS, PICTURE_SCALE));
    }
    seekChildByNameWithRetType<engine::Text>(root_, "generalname")
        ->setString(general["name"].asString());
}

// The touch lands on the "skipbuttonjia" area while the press look is applied to the separate
// "skipbutton" picture. Once the end has been announced, a release changes only that look.
void ChoujiangAnimation::skipanimationCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(seekChildByName(root_, "skipbutton"), type, 1.1f, {Widget::TouchEventType::ENDED});
    if (type != Widget::TouchEventType::ENDED || over_) {
        return;
    }
    // Release is deferred to the end of the frame: the layer outlives the event it sends.
    removeFromParent();
    sendOver();
}

void ChoujiangAnimation::sendOver() {
    if (!over_) {
        // Set before sending, so a listener that leads back here cannot cause a second event.
        over_ = true;
        custom::send(CHOUJIANG_ANIMATION_OVER);
    }
}
