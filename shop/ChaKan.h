#pragma once

#include <vector>

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// Shows the prizes won so far in a gold chest, five a row in a scroll view. Keeps its own
// copies of them.
class ChaKan : public PopBase {
  public:
    // Null when its layout lacks a name it needs.
    static ChaKan* create(const std::vector<engine::Widget*>& prizes);

    ~ChaKan() override;
    bool init() override;
    void initPrize();
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
    std::vector<engine::Widget*> prizes_;  // retained clones
};
