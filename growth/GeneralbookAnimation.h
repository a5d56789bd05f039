#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

// Celebrates a general composed from fragments: circles and lights turning, then after 0.3 s
// the general's portrait growing to 1.5 times its size over the small circle with a burst of
// particles, until "queding" is tapped. It takes no touch but its button's, so what lies below
// stays touchable.
class GeneralbookAnimation : public engine::Layer {
  public:
    // Null when its layout lacks a name it needs.
    static GeneralbookAnimation* create(int gid);

    bool init(int gid);

    // "queding": the layer goes at once.
    void okanimationCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
};
