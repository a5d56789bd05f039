/*
 * Checks typed events sent through a central dispatcher or a private one. An event name fixes the
 * payload type, send runs the matching listeners before it returns, and a custom::Event object
 * owns the listeners added through it and takes them away when it is destroyed. The tests write
 * what they hear into local lists, so order and lifetime can be read from the list contents.
 */
#include "core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventNames.h"
#include "engine/base/Ref.h"
#include "engine/event/EventDispatcher.h"

namespace {

// An owner as the game's screens are: the listeners use the object itself.
class Owner : public custom::Event {
  public:
    // The list is held by reference and must outlive the owner.
    Owner(std::string tag, std::vector<std::string>& heard) : tag_(std::move(tag)), heard_(heard) {}

    void listen(const custom::EventName<int>& name) {
        const std::string text = name.text();
        // Capturing this is sound only because the base class ends the listeners together with the
        // object. The name's text is copied, so the listener does not lean on the name it was
        // given.
        addListener(name, [this, text](int value) {
            heard_.push_back(tag_ + ":" + text + ":" + std::to_string(value));
        });
    }
    void listen(const custom::EventName<>& name) {
        const std::string text = name.text();
        addListener(name, [this, text] { heard_.push_back(tag_ + ":" + text); });
    }

  private:
    std::string tag_;
    std::vector<std::string>& heard_;
};

TEST(CustomEventTest, ListenersRunInRegistrationOrderAndEndWithTheirOwner) {
    std::vector<std::string> heard;
    auto first = std::make_unique<Owner>("a", heard);
    Owner second("b", heard);
    custom::send(GOLD_CHANGE, 5);  // nobody listens yet
    // The second owner registers first, so "b" is heard before "a": order follows registration,
    // not the creation of the owners.
    second.listen(GOLD_CHANGE);
    first->listen(GOLD_CHANGE);
    first->listen(FOLD_CHANGE);
    custom::send(GOLD_CHANGE, 120);
    custom::send(FOLD_CHANGE, 7);
    EXPECT_EQ(
        (std::vector<std::string>{"b:GOLD_CHANGE:120", "a:GOLD_CHANGE:120", "a:FOLD_CHANGE:7"}),
        heard);

    heard.clear();
    // Destroying the owner must end both of its listeners. The GOLD_CHANGE sent next reaches only
    // "b", and the FOLD_CHANGE reaches nobody.
    first.reset();
    custom::send(GOLD_CHANGE, 1);
    custom::send(FOLD_CHANGE, 2);
    EXPECT_EQ(std::vector<std::string>{"b:GOLD_CHANGE:1"}, heard);

    heard.clear();
    // An owner can also drop its listeners while it stays alive.
    second.removeAllListeners();
    custom::send(GOLD_CHANGE, 3);
    EXPECT_TRUE(heard.empty());
}

TEST(CustomEventTest, AListenerMaySendAndDestroyOwnersMidDispatch) {
    std::vector<std::string> heard;
    auto victim = std::make_unique<Owner>("victim", heard);
    custom::Event relay;
    // The listener captures locals by reference, which holds because relay is destroyed before the
    // test's list and victim are.
    relay.addListener(GAME_WIN, [&] {
        heard.push_back("relay:GAME_WIN");
        custom::send(GOTO_MAIN);  // runs to completion before the next GAME_WIN listener
        victim.reset();
    });
    Owner after("after", heard);
    // This one is heard, because the nested send happens while the victim still exists.
    victim->listen(GOTO_MAIN);
    after.listen(GAME_WIN);
    // Registered after the relay for the same event, so it is still waiting its turn when the
    // relay destroys its owner. The dispatch under way must skip it and still reach "after".
    victim->listen(GAME_WIN);
    custom::send(GAME_WIN);
    EXPECT_EQ((std::vector<std::string>{"relay:GAME_WIN", "victim:GOTO_MAIN", "after:GAME_WIN"}),
              heard);
}

// The payload arrives as the name declares it, whatever its kind; the texts are the events' own.
TEST(CustomEventTest, EachKindOfPayloadArrivesAsItsNameDeclares) {
    custom::Event owner;
    engine::VariantMap bought;
    float multiplier = 0;
    std::vector<std::string> results;
    owner.addListener(BUY_GOODS_OVER, [&](const engine::VariantMap& map) { bought = map; });
    owner.addListener(SLOTMACHINE_OVER, [&](float value) { multiplier = value; });
    // The payload is a pointer so that null can mean a defeat, while a win carries its number.
    owner.addListener(GAME_RESULT, [&](const int* win) {
        results.push_back(win ? "win " + std::to_string(*win) : "defeat");
    });

    custom::send(BUY_GOODS_OVER, engine::VariantMap{{"gold", 30}});
    custom::send(SLOTMACHINE_OVER, 1.5f);
    // The value only has to live through the send, because the listener reads it before send
    // returns.
    const int one = 1;
    custom::send(GAME_RESULT, &one);
    custom::send(GAME_RESULT, nullptr);

    EXPECT_EQ(bought.at("gold").asInt(), 30);
    EXPECT_FLOAT_EQ(multiplier, 1.5f);
    EXPECT_EQ(results, (std::vector<std::string>{"win 1", "defeat"}));
    EXPECT_STREQ(BUY_GOODS_OVER.text(), "BUY_GOODS_OVER");
    EXPECT_STREQ(DATABASE_ERROR.text(), "databaseError");
}

// Classes that keep their listeners themselves, and private dispatchers, use the same helpers.
TEST(CustomEventTest, TypedHelpersWorkOnAnyDispatcher) {
    auto* own = new engine::EventDispatcher();
    std::string central;
    std::string mine;
    // The pointer is kept because no owner object stands behind this listener. It has to be
    // removed by hand below, or the central dispatcher would keep a callback into this test's
    // local strings.
    engine::EventListenerCustom* kept =
        custom::listen(WEB_CLIENT_ERROR, [&](const std::string& text) { central = text; });
    custom::listen(own, WEB_CLIENT_ERROR, [&](const std::string& text) { mine = text; });

    // The same event name on the private dispatcher must not reach the central listener, and the
    // send after it must leave mine unchanged.
    custom::send(own, WEB_CLIENT_ERROR, std::string("refused"));
    EXPECT_EQ(mine, "refused");
    EXPECT_EQ(central, "");
    custom::send(WEB_CLIENT_ERROR, std::string("timed out"));
    EXPECT_EQ(central, "timed out");

    custom::centralDispatcher()->removeEventListener(kept);
    own->release();
    // No frame runs here, so the listeners handed to the pool are freed now.
    engine::AutoreleasePool::getInstance().clear();
}

// What the compile-time check accepts: exactly the declared type, by value or reference, and
// nothing for an event that carries nothing. (tests/core/compile_checks holds a listener that
// must not compile.)
TEST(CustomEventTest, OnlyListenersOfTheDeclaredPayloadTypeCompile) {
    // The float listener could be called with an int through an implicit conversion, but the check
    // still refuses it: an exact type is wanted, and a callable that merely accepts the value is
    // not enough. The generic lambda passes because its parameter takes on the declared type.
    auto byValue = [](int) {};
    auto byReference = [](const int&) {};
    auto asFloat = [](float) {};
    auto asText = [](const std::string&) {};
    auto nothing = [] {};
    auto generic = [](auto) {};
    static_assert(custom::isListenerOf<int, decltype(byValue)>);
    static_assert(custom::isListenerOf<int, decltype(byReference)>);
    static_assert(custom::isListenerOf<int, decltype(generic)>);
    static_assert(!custom::isListenerOf<int, decltype(asFloat)>);
    static_assert(!custom::isListenerOf<int, decltype(asText)>);
    static_assert(!custom::isListenerOf<int, decltype(nothing)>);
    static_assert(custom::isListenerOf<void, decltype(nothing)>);
    static_assert(!custom::isListenerOf<void, decltype(byValue)>);

    auto map = [](engine::VariantMap) {};
    static_assert(custom::isListenerOf<engine::VariantMap, decltype(map)>);
    static_assert(!custom::isListenerOf<int, decltype(map)>);

    auto maybe = [](const int*) {};
    static_assert(custom::isListenerOf<const int*, decltype(maybe)>);
    static_assert(!custom::isListenerOf<int, decltype(maybe)>);
    static_assert(!custom::isListenerOf<const int*, decltype(byValue)>);
    // The checks are made at compile time; once this builds there is nothing left to test at run
    // time.
    SUCCEED();
}

}  // namespace
