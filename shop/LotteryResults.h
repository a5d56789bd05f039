#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

// Every result of the last draw as a card, five a row: a general with his soldier type, or
// fragments of one with their count. A card opens its detail; OK sends "LOTTERY_BACK_MAIN",
// empties the stored results and closes. The layer takes every touch that reaches it, so
// nothing below it can be pressed meanwhile. It also runs the results step of the two lottery
// guides, clearing their marks when built.
class LotteryResults : public engine::Layer {
  public:
    static constexpr int PER_ROW = 5;
    static constexpr float CARD_GAP = 45;
    static constexpr float ROW_GAP = 90;
    static constexpr int DETAIL_DEPTH = 10;
    static constexpr int GUIDE_DEPTH = 403;
    static constexpr int GUIDE_VEIL_DEPTH = 199;
    // Until the tap hint shows, a tap does not close the guide.
    static constexpr float FIRST_HINT_SECONDS = 0.7f;
    static constexpr float SECOND_HINT_SECONDS = 3.0f;

    // Null when its layout lacks a name it needs.
    static LotteryResults* create();

    bool init() override;

    void createGeneralIcon();
    // "gobackjia": acts once.
    void okCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Every card: its detail.
    void selectedItemEvent(engine::Ref* sender, engine::Widget::TouchEventType type);

    void newhandGuide();
    void secondNewHandGuide();

  private:
    // The guide layout `file` over a veil named `veilName`; a tap closes both once `hintShown`
    // is set, `hintSeconds` after the start.
    void guideStep(const char* file, const char* veilName, float hintSeconds, bool& hintShown,
                   const char* shownText);

    engine::Node* root_ = nullptr;
    engine::Widget* template_ = nullptr;
    int firstLottery_ = 0;
    int secondLottery_ = 0;
    bool mainEnded_ = false;
    bool firstHintShown_ = false;
    bool secondHintShown_ = false;
    bool closed_ = false;
};
