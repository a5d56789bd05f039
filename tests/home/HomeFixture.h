#pragma once

#include <algorithm>
#include <string>

#include "core/LayerBase.h"
#include "core/UIHelpers.h"
#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/TouchInput.h"
#include "engine/platform/AudioSilent.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "home/Main.h"
#include "support/DataFixture.h"

namespace home_test {

using engine::Node;
using engine::Vec2;

// A sub-screen stand-in the host can open and close.
class StandIn : public LayerBase {
  public:
    static StandIn* create() { return engine::createWithInit<StandIn>(); }
};

// The home scene running over the data fixture, at a 1280 x 720 window.
class HomeFixture : public data_test::DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        engine::Director::reset();
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(1280, 720);
        director->setDesignResolutionSize(1280, 960);
        for (const char* path : {"sql", "studioRes", "studioRes/ui", "studioRes/zhanche",
                                 "GeneralIcon", "other", "music", "effects"}) {
            engine::FileUtils::getInstance()->addSearchPath(path);
        }
        saved = Main::screens();
        input = new engine::TouchInput(director->getEventDispatcher());
    }
    void TearDown() override {
        Main::screens() = saved;
        delete input;
        engine::Director::reset();
        DataFixture::TearDown();
    }

    Main* open(int mode = 0) {
        engine::Scene* scene = Main::createScene(mode);
        engine::Director::getInstance()->runWithScene(scene);
        step(1.0f / 60);
        home = dynamic_cast<Main*>(scene->getChildren().at(0));
        return home;
    }
    static void step(float seconds) {
        const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5f));
        for (int frame = 0; frame < frames; ++frame) {
            engine::Director::getInstance()->mainLoop(1.0f / 60);
        }
    }
    Node* node(const std::string& name) const { return seekChildByName(home, name); }
    std::string text(const std::string& name) const {
        auto* label = dynamic_cast<engine::Text*>(node(name));
        return label ? label->getString() : "<none>";
    }
    static Vec2 worldOf(Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    void tap(const std::string& name) {
        const Vec2 at = worldOf(node(name));
        input->began(1, at);
        input->ended(1, at);
    }
    void drag(const std::string& name, float dx) {
        const Vec2 at = worldOf(node(name));
        input->began(2, at);
        input->moved(2, at + Vec2(dx / 2, 0));
        input->moved(2, at + Vec2(dx, 0));
        input->ended(2, at + Vec2(dx, 0));
    }
    template <class T>
    int childrenOf() const {
        int count = 0;
        for (Node* child : home->getChildren()) {
            count += dynamic_cast<T*>(child) != nullptr;
        }
        return count;
    }
    static void send(const char* name, void* payload = nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
    }
    int effects(const std::string& file) {
        int count = 0;
        for (const auto& request : audio()->requests()) {
            count += request.operation == "effect" && request.file == file;
        }
        return count;
    }

    Main::Screens saved;
    engine::TouchInput* input = nullptr;
    Main* home = nullptr;
};

}  // namespace home_test
