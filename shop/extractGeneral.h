#pragma once

#include <functional>

#include "core/Event.h"
#include "core/LayerBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class ClippingNode;
class Layer;
}  // namespace engine

// The lottery sub-screen of the home scene: one draw for 30 yuanbao or ten for 270. The draw
// itself, its payment and its grants are data::Lottery's; this screen checks the balance, reports
// the purchase, chains the draw animation and the results on the draw's events, and runs the
// lottery steps of the new-player guide.
//
// Each draw shows only its own results, its report and its "抽取成功" follow only a draw that
// stored results, each guided draw happens once per screen (later presses pay), and the walk-back
// guide runs once.
class extractGeneral : public LayerBase, public custom::Event {
  public:
    // Its number in the shortage prompts' source-number protocol.
    static constexpr int SOURCE = 6;
    static constexpr int LAYOUT_DEPTH = 2;
    static constexpr int ANIMATION_DEPTH = 300;
    static constexpr int RESULTS_DEPTH = 30;
    static constexpr int PROMPT_DEPTH = 2;
    static constexpr int SHOP_DEPTH = 100;
    static constexpr int LABEL_DEPTH = 100;
    static constexpr int FILTER_DEPTH = 200;
    static constexpr int VEIL_DEPTH = 4;
    static constexpr int BACK_FINGER_DEPTH = 2000;

    // Null when its layout lacks a name it needs.
    static extractGeneral* create();

    bool init() override;

    // "chouyicijia" and "chouyici_0": one draw.
    void buySingleCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "choushicijia" and "choushici_0": ten draws.
    void buyTenCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "gobackbuttonjia": back to the home scene, with the guide event of the guide pending when
    // the screen opened.
    void closeCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

    // The guide steps: the free one-draw, the free ten-draw, the walk back.
    void NewHandFirstGuide();
    void NewHandSecondGuide();
    void NewHandBackGuide();

  private:
    // Starts a draw of `count` with the soldier-type list and the stored results emptied first;
    // whether it stored results (a paid draw that could not be paid or stored stores none).
    bool draw(int count, bool guided);
    // The guided draws each button still owes.
    bool singleGuided() const;
    bool tenGuided() const;
    // Puts the paid button back in place of the guide's after its guided draw.
    void endGuideButton(const char* guideButton, const char* paidButton);
    // Swallows every touch outside `target`'s box; a touch inside it goes on to the target, and
    // the filter then goes (after `passed`).
    void addTouchFilter(engine::Node* target, std::function<void()> passed);

    engine::Node* root_ = nullptr;
    engine::Widget* single_ = nullptr;
    engine::Widget* ten_ = nullptr;
    // Guide marks 5, 11 and 17 as they stood at creation.
    bool firstLottery_ = false;
    bool secondLottery_ = false;
    bool mainEnded_ = false;
    bool singleGuideDone_ = false;
    bool tenGuideDone_ = false;
    bool backGuideShown_ = false;
};
