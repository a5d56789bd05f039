#pragma once

#include "engine/scene/Node.h"

// The kinds of timed effect a badge stands for; each shows its own icon layout.
enum class TipsName {
    fangyu = 0,   // defence rise, halved damage: "fangyu.csb"
    pushang = 1,  // attack rise (rage, strength): "pushang.csb"
    baojilv = 2,  // critical-hit rate: "baojilv.csb"
    wudi = 3,     // invincibility: "wudi.csb"
    gongsu = 4,   // attack-speed change (freezing): "gongsu.csb"
};

// The badge a unit shows over itself while a timed effect is on it: the effect's icon, an
// optional number and a bar that drains over the effect's duration. The badge never removes
// itself; its owner places it by the slot kept here (TipsStack) and removes it when the effect
// ends.
class BattleTips : public engine::Node {
  public:
    // The drain bar's picture; the bar sits 40 below the icon layout.
    static const char* const BAR_PICTURE;

    // `number` 0 shows no number; any other shows it followed by "/".
    static BattleTips* create(TipsName kind, int duration, int number);

    bool init() override;

    void setPos(int slot) { slot_ = slot; }
    int getPos() const { return slot_; }

  private:
    TipsName kind_ = TipsName::fangyu;
    int duration_ = 0;
    int slot_ = 0;
    int number_ = 0;
};
