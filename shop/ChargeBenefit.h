#pragma once

#include "core/LibDate.h"
#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// The charge-bonus offer: two tiers of free yuanbao, each taken once per period (the loader
// opens both again at a start later than the last claim). Taking a tier is one unit of the data
// model. The pop-up's creation time stands for now.
class ChargeBenefit : public PopBase, public custom::LibDate {
  public:
    // Null when its layout lacks a name it needs.
    static ChargeBenefit* create();

    bool init() override;
    // Shows the tiers' state and binds the buttons of the open ones.
    void getcurrentFuliData();
    void charge1Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void charge2Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    void take(int tier, const std::string& toast);

    engine::Node* root_ = nullptr;
};
