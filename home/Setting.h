#pragma once

#include "core/LayerBase.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"

namespace engine {
class Text;
}  // namespace engine

// The home scene's settings: one slider for the music and one for the sound effects. Moving a
// slider is heard at once; the volume is stored when the finger leaves the slider, so the
// stored volume is always the one last heard.
class Setting : public LayerBase {
  public:
    // Null when its layout cannot be set up.
    static Setting* create();

    bool init() override;

    // "Slider_1" / "Slider_2" moved: the audio engine's volume and the percent shown follow.
    void musicBtnCall(engine::Ref* sender, engine::Slider::EventType type);
    void soundBtnCall(engine::Ref* sender, engine::Slider::EventType type);
    // The touch on a slider ended or was cancelled: the volume is stored. Music raised from 0
    // starts the home music, which a home scene built in silence never started.
    void musicTouchCall(engine::Ref* sender, engine::Widget::TouchEventType type);
    void soundTouchCall(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "gobackjia": slides the screen out.
    void guanbiCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
    engine::Slider* music_ = nullptr;
    engine::Slider* sound_ = nullptr;
    engine::Text* musicPercent_ = nullptr;
    engine::Text* soundPercent_ = nullptr;
};
