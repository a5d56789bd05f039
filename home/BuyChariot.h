#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// Sells the home scene's selected chariot for yuanbao when its battle button is pressed before
// the chariot is bought; after the purchase the home scene goes on to the stage selection.
// Short of yuanbao it sends "YUANBAO_BUZU" with 7 and leaves at once, so the yuanbao shop opens
// over the home scene alone.
class BuyChariot : public PopBase {
  public:
    // "YUANBAO_BUZU" number of this pop-up; the home scene answers it.
    static constexpr int SOURCE = 7;

    // Null when its layout cannot be set up.
    static BuyChariot* create(int cid);

    bool init(int cid);

    // "Button_1": buys chariot `cid`.
    void buyCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int cid);
    // "Button_2": closes.
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
};
