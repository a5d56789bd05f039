#pragma once

#include "engine/base/Rect.h"
#include "engine/scene/Layer.h"

namespace engine {
class Timeline;
}  // namespace engine

// One caltrop of a row (DiCiRow). It only shows whether an enemy soldier stands on it: the
// general-skill pass switches it between its resting and its striking animation and does the
// damage itself.
class DiCi : public engine::Layer {
  public:
    // Quality 1 to 5 chooses "dici_1.csb" … "dici_5.csb".
    static DiCi* create(int quality);

    bool init() override;

    // Striking (frames 80 to 100, looping); again while striking changes nothing.
    void playAttackEffect();
    // Resting (frames 0 to 30, looping); again while resting changes nothing.
    void playNormalEffect();
    // 50 x 50 around the caltrop, in battlefield coordinates (the row's parent's space).
    engine::Rect getRect() const;

  private:
    int quality_ = 1;
    engine::Timeline* timeline_ = nullptr;
    bool attacking_ = false;
};
