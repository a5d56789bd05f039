/*
 * Sends simulated touches and key events through an event dispatcher and checks which listeners
 * are called, and in what order. The fixture builds listeners whose callbacks append to one shared
 * log, registers them by number or by node, and replays a press, a move and a release through
 * TouchInput. An Answer fixes how a listener responds and can run code in the middle of
 * touch-began, which lets a test change the dispatcher while it is dispatching. The expected lists
 * therefore spell out ordering, claiming, swallowing and removal as sequences of entries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/TouchInput.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using engine::Event;
using engine::EventDispatcher;
using engine::EventKeyboard;
using engine::EventListenerKeyboard;
using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Touch;
using engine::Vec2;

namespace {

// How a recording listener answers touch-began.
struct Answer {
    // The defaults claim the touch without swallowing it. Tests rely on the implicit conversion
    // from braces: {false} declines the touch, {true, true} claims and swallows it.
    Answer(bool claim = true, bool swallow = false,
           std::function<void(EventListenerTouchOneByOne*)> during = nullptr)
        : claim(claim), swallow(swallow), during(std::move(during)) {}

    // Returned from touch-began; a listener that returns false is not called for the later phases
    // of that touch.
    bool claim;
    // Set on the listener before it is registered; together with a claim it keeps the touch from
    // listeners further down the order.
    bool swallow;
    // Runs inside touch-began, before the answer is returned.
    std::function<void(EventListenerTouchOneByOne*)> during;
};

// A scene with `back` (z 0) holding `child`, and `front` (z 1) drawn over both; listeners log
// "name:phase" for each callback.
class Touches : public engine_test::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        back = addNode(scene(), "back");
        child = addNode(back, "child");
        front = addNode(scene(), "front", Vec2(), engine::Size(), 1);
        dispatcher = engine::Director::getInstance()->getEventDispatcher();
        input = new engine::TouchInput(dispatcher);
    }
    // The input was built on the dispatcher, so it is deleted first, in the reverse order of
    // SetUp.
    void TearDown() override {
        delete input;
        HeadlessTest::TearDown();
    }

    // Builds a listener but does not register it; fixed() and bound() do that. The callbacks copy
    // the name and the answer, so they stay valid after this call returns.
    EventListenerTouchOneByOne* make(const std::string& name, Answer answer) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(answer.swallow);
        listener->onTouchBegan = [this, name, answer, listener](Touch*, Event*) {
            log.push_back(name + ":began");
            // The entry is logged before this hook runs, so it appears even if the hook removes
            // the listener. The claim is read after the hook, so the listener and its callback
            // must survive a removal made here.
            if (answer.during) {
                answer.during(listener);
            }
            return answer.claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) {
            log.push_back(name + ":cancelled");
        };
        return listener;
    }
    // Lower numbers are called first; negative ones come before the node-bound listeners and
    // positive ones after them.
    EventListenerTouchOneByOne* fixed(const std::string& name, int priority, Answer answer = {}) {
        auto* listener = make(name, std::move(answer));
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }
    // The entries carry the node's name, so a log of bound listeners reads as the order of their
    // nodes.
    EventListenerTouchOneByOne* bound(Node* node, Answer answer = {}) {
        auto* listener = make(node->getName(), std::move(answer));
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // One touch: press, one drag, release.
    std::vector<std::string> drag() {
        // Clearing first lets a test call drag() repeatedly and compare only the latest touch.
        // Callbacks from make() ignore the touch itself, so the coordinates have no effect on what
        // is logged.
        log.clear();
        input->began(0, Vec2(10, 10));
        input->moved(0, Vec2(20, 20));
        input->ended(0, Vec2(30, 30));
        return log;
    }

    Node* back = nullptr;
    Node* child = nullptr;
    Node* front = nullptr;
    EventDispatcher* dispatcher = nullptr;
    engine::TouchInput* input = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// Registration is deliberately out of order, so the expected list cannot come from insertion
// order. Each listener declines, so none stops the touch and only began entries appear.
TEST_F(Touches, FixedNegativeThenDrawingOrderTopMostFirstThenFixedPositive) {
    fixed("plus", 1, {false});
    bound(back, {false});
    bound(front, {false});
    bound(child, {false});
    fixed("minus1", -1, {false});
    fixed("minus2", -2, {false});
    EXPECT_EQ(drag(), (Log{"minus2:began", "minus1:began", "front:began", "child:began",
                           "back:began", "plus:began"}));
    // Re-ordering the tree re-orders the listeners.
    scene()->reorderChild(back, 2);
    // With z 2, back and its child are now drawn over front at z 1, so both move ahead of it, the
    // child still before its parent.
    EXPECT_EQ(drag(), (Log{"minus2:began", "minus1:began", "child:began", "back:began",
                           "front:began", "plus:began"}));
}

// The watcher claims but lets the touch go on to front, which swallows it, so back never sees it.
// The later phases reach the two claimers in the same order as began.
TEST_F(Touches, OnlyClaimersFollowTheTouchAndASwallowerStopsIt) {
    fixed("watcher", -2);  // claims without swallowing, like the line-up's drag listener
    bound(front, {true, true});
    bound(back);
    EXPECT_EQ(drag(), (Log{"watcher:began", "front:began", "watcher:moved", "front:moved",
                           "watcher:ended", "front:ended"}));
}

// The swallow flag counts as it stands when touch-began returns: changes made inside the callback
// take effect, later ones do not. In the first case front starts out swallowing and switches that
// off inside, so back joins the touch and keeps it although front is switched on again before the
// move.
TEST_F(Touches, SwallowingChosenInsideBeganHoldsForTheWholeTouch) {
    struct Case {
        const char* name;
        bool swallowBefore;
        bool swallowInside;
        Log expected;
    } const cases[] = {
        {"switched off",
         true,
         false,
         {"front:began", "back:began", "front:moved", "back:moved", "front:ended", "back:ended"}},
        {"switched on", false, true, {"front:began", "front:moved", "front:ended"}},
    };
    for (const Case& c : cases) {
        // A local copy, so the lambda holds the value itself and no reference to the table entry.
        const bool inside = c.swallowInside;
        EventListenerTouchOneByOne* top =
            bound(front, {true, c.swallowBefore, [inside](EventListenerTouchOneByOne* self) {
                              self->setSwallowTouches(inside);
                          }});
        EventListenerTouchOneByOne* below = bound(back);
        log.clear();
        // The phases are sent by hand because drag() leaves no room for a change between press and
        // move.
        input->began(0, Vec2(10, 10));
        // A later change does not alter the touch under way.
        top->setSwallowTouches(!inside);
        input->moved(0, Vec2(20, 20));
        input->ended(0, Vec2(30, 30));
        EXPECT_EQ(log, c.expected) << c.name;
        // Both listeners go before the next case, which would otherwise log the old pair as well.
        dispatcher->removeEventListener(top);
        dispatcher->removeEventListener(below);
    }
}

TEST_F(Touches, AFilterThatRemovesItselfInsideBeganLetsTheTouchThrough) {
    // The guide's closing step: claim, stop swallowing and leave.
    bound(front, {true, true, [this](EventListenerTouchOneByOne* self) {
                      // Both steps matter: the first lets back receive this press, the second
                      // keeps front out of the move and release although it claimed the touch.
                      self->setSwallowTouches(false);
                      dispatcher->removeEventListener(self);
                  }});
    bound(back);
    EXPECT_EQ(drag(), (Log{"front:began", "back:began", "back:moved", "back:ended"}));
    EXPECT_EQ(drag(), (Log{"back:began", "back:moved", "back:ended"}));
}

TEST_F(Touches, ChangesInsideADispatchApplyToLaterListenersOnly) {
    // Captured by reference below, because the listener is only created after the remover has been
    // registered.
    EventListenerTouchOneByOne* victim = nullptr;
    fixed("remover", -1, {false, false, [&](EventListenerTouchOneByOne*) {
                              dispatcher->removeEventListener(victim);
                              fixed("added", -2, {false});
                          }});
    victim = bound(back);
    // The victim is gone before its turn comes. The added listener, though its -2 sorts ahead of
    // the remover's -1, has to wait for the next press.
    EXPECT_EQ(drag(), (Log{"remover:began"}));
    // The remover runs again here and adds a second listener, which also stays silent until a
    // later press.
    EXPECT_EQ(drag(), (Log{"added:began", "remover:began"}));
}

TEST_F(Touches, NodeBoundListenersPauseWithTheNodeAndGoWithItsCleanup) {
    bound(front);
    EventListenerTouchOneByOne* behind = bound(back);
    // Keeps the listener alive after the dispatcher lets go of it, so isRegistered() can still be
    // asked.
    behind->retain();
    front->pause();
    EXPECT_EQ(drag(), (Log{"back:began", "back:moved", "back:ended"}));
    front->resume();
    EXPECT_EQ(drag(), (Log{"front:began", "back:began", "front:moved", "back:moved", "front:ended",
                           "back:ended"}));
    // Out of the running scene: silent, but still registered.
    front->retain();
    // Without cleanup front keeps its listener and works again once re-added, whereas the cleanup
    // of back unregisters its listener for good.
    front->removeFromParentAndCleanup(false);
    back->removeFromParentAndCleanup(true);
    EXPECT_FALSE(behind->isRegistered());
    EXPECT_EQ(drag(), Log{});
    scene()->addChild(front);
    // The scene holds front again by now, so the extra reference taken before the removal can be
    // given back.
    front->release();
    EXPECT_EQ(drag(), (Log{"front:began", "front:moved", "front:ended"}));
    behind->release();
}

TEST_F(Touches, ADisabledOrUnclaimingListenerGetsNoMoreOfTheTouch) {
    EventListenerTouchOneByOne* off = bound(front);
    // A disabled listener does not even get began, and its default claim has no effect.
    off->setEnabled(false);
    bound(back, {false});
    EXPECT_EQ(drag(), (Log{"back:began"}));
}

TEST_F(Touches, TouchesKnowWhereTheyStartedAndWhereTheyWere) {
    std::vector<Vec2> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        // At the press the start, previous and current points coincide, here at (1, 2).
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation()};
        return true;
    };
    listener->onTouchEnded = [&](Touch* t, Event*) {
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation(), t->getDelta()};
    };
    dispatcher->addEventListenerWithFixedPriority(listener, -1);
    input->began(3, Vec2(1, 2));
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(1, 2), Vec2(1, 2), Vec2(1, 2)}));
    input->moved(3, Vec2(5, 5));
    input->ended(3, Vec2(6, 9));
    // The previous point comes from the move, so the delta is (6, 9) - (5, 5) = (1, 4), while the
    // start stays at (1, 2).
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(1, 2), Vec2(5, 5), Vec2(6, 9), Vec2(1, 4)}));
    // A release of a touch that never began is ignored.
    seen.clear();
    input->ended(7, Vec2());
    EXPECT_TRUE(seen.empty());
}

TEST_F(Touches, APressWithoutReleaseIsCancelledBeforeTheNextOne) {
    bound(front);
    log.clear();
    input->began(0, Vec2());
    // The same id is pressed again without a release, so the first touch is closed with a cancel
    // before the new began.
    input->began(0, Vec2());
    EXPECT_EQ(log, (Log{"front:began", "front:cancelled", "front:began"}));
}

TEST_F(Touches, TheBackKeyReachesKeyboardListenersOfRunningNodes) {
    std::vector<std::string> keys;
    // A null node selects fixed priority 1, which places that listener after the node-bound one.
    auto listen = [&](const std::string& name, Node* node) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [&keys, name](EventKeyboard::KeyCode code, Event*) {
            keys.push_back(name + (code == EventKeyboard::KeyCode::KEY_BACK ? ":back" : ":other"));
        };
        if (node != nullptr) {
            dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        } else {
            dispatcher->addEventListenerWithFixedPriority(listener, 1);
        }
    };
    listen("front", front);
    listen("fixed", nullptr);
    EventKeyboard pressed(EventKeyboard::KeyCode::KEY_BACK, true);
    EventKeyboard released(EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher->dispatchEvent(&pressed);
    dispatcher->dispatchEvent(&released);
    front->pause();
    dispatcher->dispatchEvent(&released);
    // The press adds nothing because only onKeyReleased is set. The first release reaches both
    // listeners, the second only the fixed one, as front is paused.
    EXPECT_EQ(keys, (std::vector<std::string>{"front:back", "fixed:back", "fixed:back"}));
}

}  // namespace
