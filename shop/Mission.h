#pragma once

#include <functional>

#include "core/LayerBase.h"
#include "engine/base/Variant.h"
#include "engine/ui/Widget.h"

namespace engine {
class ScrollView;
}  // namespace engine

// The missions and daily tasks sub-screen of the home scene: the open missions, finished ones
// first, each with its progress and, once finished, a claim that pays its reward at the tap (the
// coin or yuanbao then flies to the home scene's counter). It also runs the mission step of the
// new player's guide.
class Mission : public LayerBase {
  public:
    // Null when its layout lacks a name it needs.
    static Mission* create();

    bool init() override;
    // Rebuilds every row from the data model.
    void initPanel();
    // "Panel_2" of a finished row: the claim.
    void getPrice(engine::Ref* sender, engine::Widget::TouchEventType type);
    void NewHandGuide();
    void NewHandBack();

  private:
    void fillRow(engine::Node* row, int mid);
    void fillRow(engine::Node* row, engine::VariantMap mission, engine::VariantMap panel);
    bool firstRowFinished() const;
    void backCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void flyReward(engine::Node* row, int kind);
    // A darkening mask with a hole, a pulsing finger and a filter that lets through only a
    // touch inside `target`'s box, then runs `passed`.
    void spotlight(engine::Node* stencil, engine::Node* target, const engine::Vec2& finger,
                   const char* maskName, const char* fingerName, float alphaThreshold,
                   std::function<void()> passed);

    engine::Node* root_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
    bool firstTask_ = false;
    bool guideActive_ = false;
    bool guideBack_ = false;
    bool backStepShown_ = false;
};
