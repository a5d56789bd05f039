/*
 * Runs a new player's first draw as a chain of steps on one layer. init puts up a guide overlay
 * and a touch listener; the first touch removes both and starts the draw, whose action sequence
 * spins the rings and then calls showGeneral, which displays the general, reveals the confirm
 * button and stores the grant. The confirm button then swaps in the home scene. showGeneral looks
 * its widgets up in drawLayout_, so it can run only after startDraw has set that.
 */
#include "home/NewHand.h"

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Lineup.h"
#include "data/User.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/Main.h"
#include "home/NewHandDialogue.h"

using engine::Widget;

engine::Scene* NewHand::createScene() {
    return sceneWith(create());
}

NewHand* NewHand::create() {
    return engine::createWithInit<NewHand>();
}

bool NewHand::init() {
    if (!Layer::init()) {
        return false;
    }
    // Without a target the overlay shows its tap hint instead of a mask, and with a null tap
    // action it adds no listener of its own, so the listener below handles the touch that starts
    // the draw.
    guide_ = NewHandDialogue::create(GUIDE_TEXT, "", nullptr, nullptr, nullptr, 0);
    if (!guide_) {
        return false;
    }
    addChild(guide_, GUIDE_DEPTH);
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // Gone before the draw starts, so that no later touch grants the general again.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_ = nullptr;
        startDraw();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener_, this);
    return true;
}

void NewHand::startDraw() {
    guide_->removeFromParent();
    guide_ = nullptr;

    drawLayout_ = engine::LayoutLoader::createNode(LAYOUT);
    // The size has to be set before doLayout, which arranges the children by it.
    drawLayout_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(drawLayout_);
    addChild(drawLayout_, DRAW_DEPTH);
    engine::Node* outerRing = seekChildByName(drawLayout_, "waiyuan");
    engine::Node* innerRing = seekChildByName(drawLayout_, "neiyuan");
    if (auto* confirm = seekChildByNameWithRetType<engine::Button>(drawLayout_, "skipbuttonjia")) {
        confirm->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
            confirmButtonCallback(sender, type);
        });
        // Stays hidden until showGeneral, so the player can't leave before the grant has run.
        confirm->setVisible(false);
    }
    if (auto* button = seekChildByNameWithRetType<engine::Button>(drawLayout_, "skipbutton")) {
        button->setPressedActionEnabled(true);
        button->setVisible(false);
    }

    // Counted from the touch, the rings turn from 0 s, the general appears at 1.5 s and the
    // particles go at 1.5 + 2 = 3.5 s; the confirm button is already shown during those last two
    // seconds.
    runAction(engine::Sequence::create(
        engine::CallFunc::create([outerRing, innerRing] {
            if (outerRing) {
                outerRing->runAction(
                    engine::RepeatForever::create(engine::RotateBy::create(TURN_SECONDS, 360)));
            }
            if (innerRing) {
                innerRing->runAction(
                    engine::RepeatForever::create(engine::RotateBy::create(TURN_SECONDS, -360)));
            }
        }),
        engine::DelayTime::create(GENERAL_DELAY), engine::CallFunc::create([this] {
            const engine::Size window = engine::Director::getInstance()->getWinSize();
            particle_ = engine::ParticleSystem::create(PARTICLE);
            particle_->setPosition(window.width / 2, window.height / 2);
            particle_->setScale(1.0f);
            addChild(particle_, PARTICLE_DEPTH);
            showGeneral();
        }),
        engine::DelayTime::create(PARTICLE_SECONDS), engine::CallFunc::create([this] {
            // The particles alone go: the draw layout holds the only way on.
            if (particle_) {
                particle_->removeFromParent();
                particle_ = nullptr;
            }
        })));
}

void NewHand::showGeneral() {
    const engine::VariantMap general = data::General::getInstance()->getGeneralByGID(FIRST_GENERAL);
    // A missing column, or an empty row, reads as an empty string instead of failing the lookup.
    auto value = [&general](const char* column) {
        auto found = general.find(column);
        return found != general.end() ? found->second.asString() : std::string();
    };

    shownGeneral_ = engine::Sprite::create(value("photoname"));
    if (shownGeneral_) {
        // The sprite is a child of this layer while the ring lives inside the draw layout, so the
        // ring's position goes from its parent's space to world and back into the layer's. Without
        // the ring the layer's centre serves.
        engine::Vec2 at(getContentSize().width / 2, getContentSize().height / 2);
        if (engine::Node* innerRing = seekChildByName(drawLayout_, "neiyuan")) {
            at = convertToNodeSpace(
                innerRing->getParent()->convertToWorldSpace(innerRing->getPosition()));
        }
        shownGeneral_->setTag(generalTag_);
        shownGeneral_->setPosition(at + engine::Vec2(0, GENERAL_RAISE));
        addChild(shownGeneral_, GENERAL_DEPTH);
        shownGeneral_->runAction(engine::ScaleTo::create(GENERAL_SCALE_SECONDS, GENERAL_SCALE));
    }
    if (auto* name = seekChildByNameWithRetType<engine::Text>(drawLayout_, "generalname")) {
        name->setString(value("name"));
    }
    if (engine::Node* confirm = seekChildByName(drawLayout_, "skipbuttonjia")) {
        confirm->setVisible(true);
    }
    if (auto* button = seekChildByNameWithRetType<engine::Button>(drawLayout_, "skipbutton")) {
        button->setTitleText("确定");
        button->setVisible(true);
    }
    // Runs outside the checks above, so a missing picture or label doesn't cost the player the
    // general.
    grantFirstGeneral();
}

void NewHand::grantFirstGeneral() {
    DBConnector::getInstance()->open("", false, false)->transaction([] {
        const int owned =
            data::General::getInstance()->UserGeneralPlus(FIRST_GENERAL, FIRST_GENERAL_SOLDIER);
        // Zero counts as a failed grant and ends the unit before the line-up and guide state are
        // touched. Otherwise the returned value, not FIRST_GENERAL, goes in as main general.
        if (owned == 0) {
            return false;
        }
        data::Lineup::getInstance()->setLineup(MAINGENERALID, owned);
        data::User::getInstance()->endNewHand();
        return true;
    });
}

void NewHand::confirmButtonCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::BEGAN || confirmed_) {
        return;
    }
    // Set before the scene change, because the button can report another BEGAN while this layer is
    // still there.
    confirmed_ = true;
    engine::Director::getInstance()->replaceScene(Main::createScene(0));
    removeFromParent();
}
