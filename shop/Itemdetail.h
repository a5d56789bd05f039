#pragma once

#include "core/Event.h"
#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// The detail of one goods the player holds: its frame, picture, name, count and description, and
// by its attribute the action of its button: selling (1), only closing (2) or opening the gold
// chest (3). The count follows sales and opened chests; after the last chest it hides itself.
class Itemdetail : public PopBase, public custom::Event {
  public:
    // Null when its layout lacks a name it needs.
    static Itemdetail* create(int goodsId);

    bool init(int goodsId);

    // Opens the sale of `goodsId`, bounded by what is held at the tap.
    void saleButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int goodsId);
    // Opens the gold chest on the warehouse.
    void useButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int goodsId);
    void closeButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void clickBeijingCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
};
