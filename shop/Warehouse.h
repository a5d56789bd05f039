#pragma once

#include "core/Event.h"
#include "core/LayerBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class ListView;
}  // namespace engine

// The warehouse sub-screen of the home scene: the goods the player holds, eight cells a row. A
// cell opens the goods' detail; cell counts follow sales and opened chests (a cell whose count
// reaches 0 stays until the warehouse is opened again, a chest cell at 0 hides).
class Warehouse : public LayerBase, public custom::Event {
  public:
    // Null when its layout lacks a name it needs.
    static Warehouse* create();

    bool init() override;

    void selectIcon(engine::Ref* sender, engine::Widget::TouchEventType type, int goodsId);
    // "gobackjia": back to the home scene.
    void clickBeijingCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "zhengli": sorting, which does nothing.
    void zhengliCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    // The cell last touched; null before any.
    engine::Node* selectedCell() const;

    engine::Node* root_ = nullptr;
    engine::ListView* list_ = nullptr;
    int selected_ = -1;
};
