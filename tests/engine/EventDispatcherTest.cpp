/*
 * Covers listener order, removal, disabling and changes made from inside a callback, on a
 * dispatcher that each test creates for itself. Listeners made by listen append their tag to
 * calls, so one comparison shows both who ran and in which order. Dispatching is synchronous: the
 * log is complete when dispatchCustomEvent returns. The table of changes feeds one parameterised
 * test that dispatches twice, to show what a change does to the current dispatch and to the next.
 */
#include "engine/event/EventDispatcher.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

using engine::EventCustom;
using engine::EventDispatcher;
using engine::EventListenerCustom;

namespace {

// A private dispatcher and a log of which listener ran, in order.
class CustomEvents : public ::testing::Test {
  public:
    // Gives up the reference from new, then empties the pool, so that this test's objects do not
    // live on into the next; no frame does it here.
    ~CustomEvents() override {
        dispatcher->release();
        engine::AutoreleasePool::getInstance().clear();
    }

    // The returned pointer is not retained; a caller that reads it after removal must retain it
    // first. Priority 0 is refused, and then the listener comes back unregistered.
    EventListenerCustom* listen(const std::string& tag, int priority,
                                const std::string& event = "ping") {
        EventListenerCustom* listener =
            EventListenerCustom::create(event, [this, tag](EventCustom*) { calls.push_back(tag); });
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    EventDispatcher* dispatcher = new EventDispatcher;
    std::vector<std::string> calls;
};

TEST_F(CustomEvents, RunsByPriorityThenRegistrationOrder) {
    listen("b1", 1);
    listen("c", 5);
    listen("a", -2);
    listen("b2", 1);
    listen("other", 1, "pong");
    // Lower priorities run first, negative ones included; b1 and b2 tie and keep the order they
    // were added in.
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b1", "b2", "c"}));
}

TEST_F(CustomEvents, PassesThePayloadAndIgnoresUnknownNames) {
    int value = 42;
    int seen = 0;
    dispatcher->addCustomEventListener("GOLD_CHANGE", [&](EventCustom* event) {
        seen = *static_cast<int*>(event->getUserData());
    });
    dispatcher->dispatchCustomEvent("nobody listens");
    dispatcher->dispatchCustomEvent("GOLD_CHANGE", &value);
    EXPECT_EQ(seen, 42);
}

TEST_F(CustomEvents, DisabledListenersAndDisabledDispatchersCallNobody) {
    EventListenerCustom* off = listen("off", 1);
    listen("on", 1);
    off->setEnabled(false);
    dispatcher->dispatchCustomEvent("ping");
    dispatcher->setEnabled(false);
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"on"}));
}

TEST_F(CustomEvents, RemovalByListenerAndByEventName) {
    EventListenerCustom* first = listen("first", 1);
    listen("second", 1);
    listen("kept", 1, "pong");
    // Keeps the listener alive so that isRegistered can still be asked after the dispatcher has
    // dropped it.
    first->retain();
    dispatcher->removeEventListener(first);
    EXPECT_FALSE(first->isRegistered());
    first->release();
    dispatcher->dispatchCustomEvent("ping");
    dispatcher->removeCustomEventListeners("ping");
    EXPECT_FALSE(dispatcher->hasEventListener("ping"));
    dispatcher->dispatchCustomEvent("ping");
    dispatcher->dispatchCustomEvent("pong");
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "kept"}));
}

TEST_F(CustomEvents, RefusesPriorityZeroAndDoubleRegistration) {
    EventListenerCustom* zero = listen("zero", 0);
    EXPECT_FALSE(zero->isRegistered());
    EventListenerCustom* once = listen("once", 1);
    // Ignored, as the listener is already registered; otherwise it would run twice below.
    dispatcher->addEventListenerWithFixedPriority(once, 2);
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
}

// Changes made from inside a callback, each checked over two dispatches.
struct DuringDispatch {
    const char* name;
    std::function<void(CustomEvents&, EventListenerCustom* later)> change;
    std::vector<std::string> expected;
};

void PrintTo(const DuringDispatch& c, std::ostream* os) {
    *os << c.name;
}

class ChangesDuringDispatch : public CustomEvents,
                              public ::testing::WithParamInterface<DuringDispatch> {};

TEST_P(ChangesDuringDispatch, TakeEffectAsDocumented) {
    const DuringDispatch& param = GetParam();
    // Filled in only after the changer is registered, and captured by reference so that the
    // callback sees it.
    EventListenerCustom* later = nullptr;
    bool changed = false;
    dispatcher->addEventListenerWithFixedPriority(
        EventListenerCustom::create("ping",
                                    [&](EventCustom*) {
                                        calls.push_back("changer");
                                        if (!changed) {
                                            // Set before the change, because a nested dispatch
                                            // enters this callback again and would otherwise
                                            // recurse without end.
                                            changed = true;
                                            param.change(*this, later);
                                        }
                                    }),
        1);
    later = listen("later", 2);
    dispatcher->dispatchCustomEvent("ping");
    calls.push_back("|");
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(calls, param.expected);
}

// The bar in the expected logs parts the two dispatches. A listener added during a dispatch waits
// for the next one, so "added" shows up only after the bar.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesDuringDispatch,
    ::testing::Values(
        DuringDispatch{"remove a later listener",
                       [](CustomEvents& t, EventListenerCustom* later) {
                           // Works on the running dispatch as well: the removed listener is
                           // skipped although its turn was still to come.
                           t.dispatcher->removeEventListener(later);
                       },
                       {"changer", "|", "changer"}},
        DuringDispatch{"remove every listener of the name",
                       [](CustomEvents& t, EventListenerCustom*) {
                           t.dispatcher->removeCustomEventListeners("ping");
                       },
                       {"changer", "|"}},
        DuringDispatch{"disable a later listener",
                       [](CustomEvents&, EventListenerCustom* later) { later->setEnabled(false); },
                       {"changer", "|", "changer"}},
        DuringDispatch{"add a listener",
                       [](CustomEvents& t, EventListenerCustom*) { t.listen("added", 3); },
                       {"changer", "later", "|", "changer", "later", "added"}},
        DuringDispatch{
            "nested dispatch runs to completion first",
            [](CustomEvents& t, EventListenerCustom*) {
                // The inner dispatch calls changer, which no longer changes anything, and later;
                // only then does the outer one go on to its own later.
                t.calls.push_back("(");
                t.dispatcher->dispatchCustomEvent("ping");
                t.calls.push_back(")");
            },
            {"changer", "(", "changer", "later", ")", "later", "|", "changer", "later"}}),
    [](const ::testing::TestParamInfo<DuringDispatch>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            // GoogleTest takes only letters, digits and underscores in these names, and case names
            // must stay unique after the replacement. The cast is needed because isalnum is
            // undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

TEST(PrivateDispatcher, SurvivesItsOwnerReleasingItInsideADispatch) {
    auto* dispatcher = new EventDispatcher;
    int after = 0;
    // Drops the only reference the test holds in the middle of the dispatch, which must still
    // reach the second listener; the pointer must not be used after dispatchCustomEvent returns.
    dispatcher->addCustomEventListener("done", [&](EventCustom*) { dispatcher->release(); });
    dispatcher->addCustomEventListener("done", [&](EventCustom*) { ++after; });
    dispatcher->dispatchCustomEvent("done");
    // The second listener was in the snapshot; the dispatcher is gone only afterwards.
    EXPECT_EQ(after, 1);
    engine::AutoreleasePool::getInstance().clear();
}

}  // namespace
