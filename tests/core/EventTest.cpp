#include "core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventNames.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"

namespace {

void send(const std::string& name, void* payload = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

// An owner as the game's screens are: the listeners use the object itself.
class Owner : public custom::Event {
  public:
    Owner(std::string tag, std::vector<std::string>& heard) : tag_(std::move(tag)), heard_(heard) {}

    void listen(const std::string& name) {
        addListener(name, [this, name](engine::EventCustom* event) {
            const int* value = static_cast<int*>(event->getUserData());
            heard_.push_back(tag_ + ":" + name + (value ? ":" + std::to_string(*value) : ""));
        });
    }

  private:
    std::string tag_;
    std::vector<std::string>& heard_;
};

TEST(CustomEventTest, ListenersRunInRegistrationOrderAndEndWithTheirOwner) {
    std::vector<std::string> heard;
    auto first = std::make_unique<Owner>("a", heard);
    Owner second("b", heard);
    send(GOLD_CHANGE);  // nobody listens yet
    second.listen(GOLD_CHANGE);
    first->listen(GOLD_CHANGE);
    first->listen(FOLD_CHANGE);
    int amount = 120;
    send(GOLD_CHANGE, &amount);
    send(FOLD_CHANGE);
    EXPECT_EQ((std::vector<std::string>{"b:GOLD_CHANGE:120", "a:GOLD_CHANGE:120", "a:FOLD_CHANGE"}),
              heard);

    heard.clear();
    first.reset();
    send(GOLD_CHANGE);
    send(FOLD_CHANGE);
    EXPECT_EQ(std::vector<std::string>{"b:GOLD_CHANGE"}, heard);

    heard.clear();
    second.removeAllListeners();
    send(GOLD_CHANGE);
    EXPECT_TRUE(heard.empty());
}

TEST(CustomEventTest, AListenerMaySendAndDestroyOwnersMidDispatch) {
    std::vector<std::string> heard;
    auto victim = std::make_unique<Owner>("victim", heard);
    custom::Event relay;
    relay.addListener(GAME_WIN, [&](engine::EventCustom*) {
        heard.push_back("relay:GAME_WIN");
        send(GAME_RESULT);  // runs to completion before the next GAME_WIN listener
        victim.reset();
    });
    Owner after("after", heard);
    victim->listen(GAME_RESULT);
    after.listen(GAME_WIN);
    victim->listen(GAME_WIN);
    send(GAME_WIN);
    EXPECT_EQ((std::vector<std::string>{"relay:GAME_WIN", "victim:GAME_RESULT", "after:GAME_WIN"}),
              heard);
}

}  // namespace
