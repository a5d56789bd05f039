#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class Button;
}  // namespace engine

// Confirms raising a combination skill one level; the data model does the upgrade and reports
// its outcome. While the main guide runs, a mask leaves only the confirm button touchable and
// the confirmation hands the guide back to the combination-skill collection.
class UpSkillenhance : public PopBase {
  public:
    // Null when its layout cannot be set up. `guide` marks the guided upgrade.
    static UpSkillenhance* create(int seid, int cid, bool guide);

    bool init(int seid, int cid, bool guide);

    // "Button_2": upgrades once, then leaves at once.
    void okCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int seid, int cid,
                    bool guide);
    // "Button_1": closes.
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Darkens all but the confirm button, points a finger at it and lets touches through only
    // there.
    void NewHandGuide();

  private:
    engine::Node* root_ = nullptr;
    engine::Button* confirm_ = nullptr;
};
