#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// Confirms selling one of the player's generals for gold: the gold his levels cost plus the
// base price of his quality. A confirmed sale sends "AFTER_SALE_GENERAL" with the general's
// id; the listening screen removes the general.
class SaleGeneral : public PopBase {
  public:
    // Null when its layout cannot be set up.
    static SaleGeneral* create(int id);

    bool init(int id);

    // "quedingjia": sells general `id` for `price` gold.
    void okCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int price, int id);
    // "quxiaojia": closes.
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
};
