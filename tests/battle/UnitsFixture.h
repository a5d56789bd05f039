/*
 * Gives unit tests a running scene and drives it by hand at a fixed 60 frames a second, so results
 * don't depend on real time. SetUp() builds on the data fixture, and TearDown() undoes the two in
 * reverse order. Tests add nodes to the battlefield layer, step the director and look at the
 * senders recorded from custom events.
 */
#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/event/EventCustom.h"

#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/DataFixture.h"
#include "support/SearchPaths.h"

// A running scene at the Parts' 1280 x 720 with a battlefield layer, over the data fixture.
class UnitsFixture : public data_test::DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        engine::Director::reset();
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(1280, 720);
        director->setDesignResolutionSize(1280, 720);
        engine_test::addGameSearchPaths();
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        battlefield = engine::Layer::create();
        scene->addChild(battlefield);
    }
    void TearDown() override {
        engine::Director::reset();
        DataFixture::TearDown();
    }
    static void step(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.5 s gives 30.5, cut to 30 frames, while 0.008
        // s gives 0.98 and runs none.
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame) {
            engine::Director::getInstance()->mainLoop(1.0f / 60);
        }
    }
    static void stepFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            engine::Director::getInstance()->mainLoop(1.0f / 60);
        }
    }

    // Records the payload of every `name` sent from now on.
    void recordSenders(const std::string& name) {
        listeners.addListener(name, [this](engine::EventCustom* event) {
            senders.push_back(event->getUserData());
        });
    }

    engine::Layer* battlefield = nullptr;
    custom::Event listeners;
    // Payload pointers in order of arrival, repeats included; they are stored without being
    // dereferenced.
    std::vector<void*> senders;
};
