/*
 * Runs each test on a newly reset director with one empty scene, and moves time by hand: every
 * frame lasts kFrame, however long it really takes.
 */
#include "support/Harness.h"

#include <cmath>

#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"

namespace engine_test {

void HeadlessTest::SetUp() {
    engine::Director::reset();
    scene_ = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene_);
}

void HeadlessTest::TearDown() {
    engine::Director::reset();
    scene_ = nullptr;
}

void HeadlessTest::step(float seconds) {
    // 0.5 s gives 30 frames. 0.02 s is 1.2 frames and runs one, while less than half a frame runs
    // none.
    stepFrames(static_cast<int>(std::lround(seconds / kFrame)));
}

void HeadlessTest::stepFrames(int frames) {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        director->mainLoop(kFrame);
    }
}

engine::Node* HeadlessTest::addNode(engine::Node* parent, const std::string& name,
                                    const engine::Vec2& position, const engine::Size& size,
                                    int localZOrder) {
    engine::Node* node = engine::Node::create();
    node->setName(name);
    node->setPosition(position);
    node->setContentSize(size);
    parent->addChild(node, localZOrder);
    return node;
}

}  // namespace engine_test
