#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "support/ScreenTest.h"

class Battle;

namespace engine {
class Layer;
class Node;
}  // namespace engine

namespace battle_test {

// The battle's units under test: the screen fixture (at the examples' 1280 x 720 unless told
// otherwise) with a scene layer standing for the battle's and the battlefield layer at rest under
// it, and the recorder on the battle's events.
class BattleFixture : public screen_test::ScreenTest {
  protected:
    explicit BattleFixture(Visible visible = Visible::EXAMPLES) : visible_(visible) {}

    void SetUp() override;
    void TearDown() override;

    // Stands for the battle's scene layer, which the screen shake moves.
    engine::Layer* sceneLayer() const { return sceneLayer_; }
    // Holds the units; it never moves.
    engine::Node* battlefield() const { return battlefield_; }

    // Owns a general of `gid` at `level` and puts it in `slot` ("maingeneralid", …); its owned
    // id.
    int lineUp(const std::string& slot, int gid, int level = 1);
    // Makes the stage current as the stage selection does.
    void startStage(int stageId, int difficulty = 0);
    // The battle of `stageId` as the stage selection opens it (data::Level::startBattle), with
    // its enemy provisions set; nothing is spawned and no frame runs until fight(). Line up the
    // generals first: the player's chariot reads them.
    Battle* openBattle(int stageId, int difficulty = 0);
    // "GAME_START" as the countdown sends it: no curtain, no dialogue.
    void fight();
    // The game's draws from a fixed seed, nothing scripted: every draw counts, those of visual
    // effects too.
    void seed(long value);
    // A touch that goes down at `at` and comes up `slide` away.
    void tapAt(const engine::Vec2& at, const engine::Vec2& slide = engine::Vec2());

    // Keeps the unit that sends each `name` from now on in `senders`: the units that announce a
    // shot send themselves.
    template <class Unit>
    void recordSenders(const custom::EventName<Unit*>& name) {
        senderListeners_.addListener(name, [this](Unit* unit) { senders.push_back(unit); });
    }

    std::vector<void*> senders;

    Battle* battle = nullptr;

  private:
    Visible visible_;
    engine::Layer* sceneLayer_ = nullptr;
    engine::Node* battlefield_ = nullptr;
    custom::Event senderListeners_;
};

}  // namespace battle_test
