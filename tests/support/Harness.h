#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Scene.h"

namespace engine_test {

// Base fixture of every headless test: a fresh director per test (frame 1280 x 720, so the
// visible size is 1707 x 960) running an empty scene, torn down after the test.
class HeadlessTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Runs whole frames of kFrame covering `seconds` (rounded to the nearest frame).
    void step(float seconds);
    void stepFrames(int frames);

    engine::Scene* scene() const { return scene_; }

    // A plain node added to `parent`, for building small trees.
    static engine::Node* addNode(engine::Node* parent, const std::string& name,
                                 const engine::Vec2& position = engine::Vec2(),
                                 const engine::Size& size = engine::Size(), int localZOrder = 0);

  private:
    engine::Scene* scene_ = nullptr;
};

}  // namespace engine_test
