#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/base/Size.h"
#include "support/DataFixture.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

namespace battle_test {

// The battle's units under test: the data fixture with a running scene at a fixed visible size,
// a scene layer standing for the battle's with the battlefield layer at rest under it, the
// game's search paths, steps of 1/60 s and the recorder on the battle's events.
class BattleFixture : public data_test::DataFixture {
  protected:
    // The visible sizes: the one the examples are worked in, and the game's on a 16:9 screen.
    static constexpr engine::Size EXAMPLE_SIZE{1280, 720};
    static constexpr engine::Size GAME_SIZE{1707, 960};
    static constexpr float FRAME = 1.0f / 60;

    explicit BattleFixture(engine::Size visible = EXAMPLE_SIZE) : visible_(visible) {}

    void SetUp() override;
    void TearDown() override;

    // Whole frames of FRAME covering `seconds` (rounded to the nearest frame).
    static void step(float seconds);
    static void stepFrames(int frames);

    // Stands for the battle's scene layer, which the screen shake moves.
    engine::Layer* sceneLayer() const { return sceneLayer_; }
    // Holds the units; it never moves.
    engine::Node* battlefield() const { return battlefield_; }

    // Owns a general of `gid` at `level` and puts it in `slot` ("maingeneralid", …); its owned
    // id.
    int lineUp(const std::string& slot, int gid, int level = 1);
    // Makes the stage current as the stage selection does.
    void startStage(int stageId, int difficulty = 0);
    // Sends a custom event on the central dispatcher.
    static void send(const std::string& name, void* payload = nullptr);
    // Keeps the payload of every `name` sent from now on in `senders`: the units that announce a
    // shot send themselves.
    void recordSenders(const std::string& name);

    std::vector<void*> senders;

  private:
    engine::Size visible_;
    engine::Layer* sceneLayer_ = nullptr;
    engine::Node* battlefield_ = nullptr;
    custom::Event senderListeners_;
};

}  // namespace battle_test
