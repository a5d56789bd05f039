#pragma once

#include <functional>

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class Text;
}  // namespace engine

// Sells pieces of one goods for gold: two step buttons (held, they repeat from 0.8 s on) set a
// count from 0 to what the player held when the pop-up opened, the total follows, and the
// confirm sells through the data model and closes at once.
class SaleGoods : public PopBase {
  public:
    // Null when its layout lacks a name it needs.
    static SaleGoods* create(int goodsId, int owned);

    bool init(int goodsId, int owned);

    void fragmentNumberAddCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void fragmentNumberAbstractCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The hold timers, every 0.2 s while a step button is held.
    void judgeStatusAdd(float dt);
    void judgeStatusAbstract(float dt);
    void okCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    // One step button's hold: the picture it presses, its timer key and its step.
    struct Hold {
        const char* picture;
        const char* timer;
        int step;
        bool held = false;
        int ticks = 0;
    };

    void press(Hold& hold, engine::Widget::TouchEventType type,
               const std::function<void(float)>& timer);
    void tick(Hold& hold);
    void applyStep(int step);

    engine::Node* root_ = nullptr;
    engine::Text* count_ = nullptr;
    engine::Text* total_ = nullptr;
    int goodsId_ = 0;
    int owned_ = 0;
    int price_ = 0;
    Hold add_{"add", "judgeStatusAdd", 1};
    Hold abstract_{"abstract", "judgeStatusAbstract", -1};
};
