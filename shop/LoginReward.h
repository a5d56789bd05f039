#pragma once

#include <string>

#include "core/LayerBase.h"
#include "core/LibDate.h"
#include "engine/base/Variant.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace engine {
class ListView;
}  // namespace engine

// The daily login rewards sub-screen of the home scene: one row per reward day, claimable, taken
// or not yet reached. A claim credits the row's gold, yuanbao and general fragment at the tap, as
// one unit of the data model; the coin and the yuanbao then fly to the home scene's counters.
class LoginReward : public LayerBase, public custom::LibDate {
  public:
    // Null when its layout lacks a name it needs.
    static LoginReward* create();

    bool init() override;
    void initPanel();
    // A row's claim button, bound to that row's id.
    void getrewardButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int id);
    void getReward(int id, engine::Node* row);
    void refreshData(int id);
    void scrollornot(engine::Ref* sender, engine::ScrollView::EventType type);

  private:
    engine::Node* root_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Node* arrow_ = nullptr;
    engine::Vec2 arrowStart_;
    float firstItemStartY_ = 0;
    engine::VariantVector rows_;
};
