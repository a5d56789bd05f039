#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// Offers the home scene's flash-sale general at his flash-sale price in yuanbao. A purchase
// sends "FLASHSALE_OVER"; short of yuanbao it sends "YUANBAO_BUZU" with 50 and stays open under
// the yuanbao shop.
class GeneralPop : public PopBase {
  public:
    // "YUANBAO_BUZU" number of this pop-up; the home scene answers it.
    static constexpr int SOURCE = 50;

    // Null when its layout cannot be set up.
    static GeneralPop* create(int gid);

    bool init(int gid);

    // "buybutton": one general `gid` for `price` yuanbao.
    void buyCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int gid, int price);
    // "beijing": closes.
    void clickBeijingCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
};
