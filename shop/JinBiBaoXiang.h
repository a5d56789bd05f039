#pragma once

#include <vector>

#include "core/Event.h"
#include "core/PopBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}  // namespace engine

// The gold chest: nine gold prizes on a 3 x 3 grid, a light that runs over the boxes and lands
// on a prize drawn by weight (more gold, less weight), whose gold is credited, and a track of
// coming prizes that refills the box. The first opening of a pop-up uses one chest; later
// openings in it are free.
class JinBiBaoXiang : public PopBase, public custom::Event {
  public:
    // Null when its layout lacks a name it needs.
    static JinBiBaoXiang* create(int goodsId);

    ~JinBiBaoXiang() override;
    bool init(int goodsId);
    void initPrize();
    void initPrizeIn();
    // One draw: blocks touches while the light runs, then credits.
    void chouyige();
    // The prize the next draw lands on, by weight over the pool.
    engine::Widget* chooseOne();
    // Credits the chosen prize and refills its box from the track.
    void getPrice();

    void danciCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int goodsId);
    // Several draws, one every 3 s; no button opens it.
    void duociCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void quanbuCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    // A prize on the grid or the track: its widget (retained) and its gold.
    struct Prize {
        engine::Widget* widget = nullptr;
        int amount = 0;
    };

    Prize makePrize(engine::Widget* model, int amount, const std::string& text);
    engine::Vec2 placeOf(const std::string& name) const;
    std::string tenThousands(int amount) const;
    void lightTick();
    void blockTouches(float seconds);

    engine::Node* root_ = nullptr;
    engine::Widget* small_ = nullptr;
    engine::Widget* middle_ = nullptr;
    engine::Widget* large_ = nullptr;
    engine::Widget* bubble_ = nullptr;
    std::vector<Prize> pool_;
    std::vector<Prize> track_;
    std::vector<Prize> flying_;  // credited, on their way to the won place
    std::vector<Prize> won_;
    Prize chosen_;
    engine::Sprite* light_ = nullptr;
    engine::Node* blocker_ = nullptr;
    int step_ = 0;
    int passes_ = 0;
    int single_ = 1;
    int multiple_ = 1;
    bool opened_ = false;
};
