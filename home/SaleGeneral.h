#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// Confirms selling one of the player's generals for gold: the gold his levels cost plus the
// base price of his quality (data::General::getSalePrice). A confirmed sale removes and pays for
// the general in one unit (data::General::saleGeneral) and then sends "AFTER_SALE_GENERAL" with
// the general's id, so the listening screen refreshes.
class SaleGeneral : public PopBase {
  public:
    // Null when its layout cannot be set up.
    static SaleGeneral* create(int id);

    bool init(int id);

    // "quedingjia": sells general `id`.
    void okCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int id);
    // "quxiaojia": closes.
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
};
