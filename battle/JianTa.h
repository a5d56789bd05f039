#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Timeline;
}  // namespace engine

// An arrow tower of either side, raised by a skill. The skill passes call attack() whenever a
// soldier of the other side is near; the tower shoots at most once per 0.2 s by announcing the
// shot ("JIANTA_SHOOT" for the player's towers, "ENEMY_JIANTA_SHOOT" for the enemy's, the tower
// as payload), and the controller launches the arrow.
class JianTa : public engine::Layer {
  public:
    static constexpr float RELOAD_SECONDS = 0.2f;
    static constexpr float DIE_SECONDS = 0.66f;

    // Null when "jianta_1.csb" lacks one of its animations "jianli", "attack" and "die".
    static JianTa* create(bool ownSide);

    bool init() override;

    // Shoots when loaded; does nothing while reloading.
    void attack();
    // Plays its fall and leaves the battlefield 0.66 s later.
    void die();

  private:
    bool canShoot_ = true;
    bool ownSide_ = false;
    engine::Timeline* timeline_ = nullptr;
};
