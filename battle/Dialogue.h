#pragma once

#include "core/Event.h"
#include "engine/base/Variant.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Text;
class Timeline;
}  // namespace engine

// The stage's opening conversation on "duihua.csb": one line at a time, the player's side on the
// left (speaker 1) and the enemy's on the right (speaker 2), a tap anywhere going on. After the
// last line it sends "COUNT_DOWN" once, on which the battle interface removes it. A tap within
// 0.8 s of a line is not taken, so a quick double tap cannot skip a line unread. A stage without
// lines sends "COUNT_DOWN" the frame after the dialogue is added, so the battle still starts.
class Dialogue : public engine::Layer, public custom::Event {
  public:
    // How long a line is shown before a tap is taken.
    static constexpr float READ_SECONDS = 0.8f;

    static Dialogue* create();
    bool init() override;

    // Shows the line at the index.
    void refreshPanel();
    // The tap handler.
    void next(engine::Ref* sender, engine::Widget::TouchEventType type);

    int index() const { return index_; }

  private:
    engine::Timeline* animation_ = nullptr;
    engine::VariantVector lines_;
    int count_ = 0;
    engine::Node* root_ = nullptr;
    engine::Node* left_ = nullptr;
    engine::Node* right_ = nullptr;
    engine::Text* leftText_ = nullptr;
    engine::Text* rightText_ = nullptr;
    int index_ = 0;
    bool ready_ = false;
    bool finished_ = false;
};
