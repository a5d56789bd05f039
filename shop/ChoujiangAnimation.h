#pragma once

#include "engine/base/Variant.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

// The draw's results shown one by one between two spinning rings, 1 s each after 0.5 s; a skip
// button cuts it short. It reads the stored results and changes no data. At its end or skip it
// removes itself and sends "CHOUJIANG_ANIMATION_OVER", exactly once. Its layout takes every touch
// that reaches it, so nothing below it can be pressed meanwhile.
class ChoujiangAnimation : public engine::Layer {
  public:
    static constexpr float START_SECONDS = 0.5f;
    static constexpr float REVEAL_SECONDS = 1.0f;
    static constexpr float TURN_SECONDS = 2.0f;
    static constexpr int PICTURE_DEPTH = 3;
    static constexpr int PARTICLE_DEPTH = 4;

    // `count` results to reveal (1 or 10); null when its layout lacks a name it needs.
    static ChoujiangAnimation* create(int count);

    bool init(int count);

    // "skipbuttonjia": ends the animation at once.
    void skipanimationCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    // Reveals result number `revealed_` (tagged with it) and counts it.
    void reveal();
    // The picture of general `gid`, tagged, raised over the inner ring and growing; its name shown.
    void showGeneral(int gid);
    void sendOver();

    engine::Node* root_ = nullptr;
    int revealed_ = 0;
    engine::VariantVector results_;
    bool over_ = false;
};
