#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class Text;
}  // namespace engine

// Sells 120 stamina for 80 yuanbao and counts down, once a second, to the next recovered point
// and to full stamina. Short of yuanbao it sends "BUY_FOLD_FAILED" and stays open under the
// yuanbao shop that the screen beneath opens.
class BuyTili : public PopBase {
  public:
    static constexpr int PRICE = 80;
    static constexpr int GAIN = 120;

    // Null when its layout cannot be set up.
    static BuyTili* create();

    bool init() override;

    // The one-second refresh: recovers the points that are due, then redraws the countdown.
    void getTheTime(float dt);
    // "Button_1": buys and closes.
    void okCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "beijing": closes.
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
    engine::Node* fullLine_ = nullptr;   // "Text_11"
    engine::Node* countdown_ = nullptr;  // "Node_1"
    engine::Text* toFull_ = nullptr;     // "time3": minutes
    // Minutes mode: "time1", "time2" and their captions "Text_13", "Text_15".
    engine::Text* minutes_ = nullptr;
    engine::Text* seconds_ = nullptr;
    engine::Node* minutesCaption_ = nullptr;
    engine::Node* secondsCaption_ = nullptr;
    // Seconds mode: "time4" and its caption "Text_17".
    engine::Text* secondsOnly_ = nullptr;
    engine::Node* secondsOnlyCaption_ = nullptr;
};
