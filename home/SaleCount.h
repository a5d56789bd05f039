#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace engine {
class Text;
}  // namespace engine

// The chosen count of a sale pop-up on "maichu2.csb": the text "fragmentNumber" is the count,
// from 0 to a limit, and "goldnumber" shows the gold it brings at a unit price. The plus and
// minus buttons step once on release and, held, repeat every 0.2 s from the fourth tick on. A
// touch that slides off ends the hold as a release does, without the step: a repeat left
// running would raise the count on its own, and the sale would take more than was chosen.
class SaleCount {
  public:
    // One step button's hold.
    struct Hold {
        const char* picture;  // the image scaled while pressed
        const char* timer;    // the key of its repeat on the pop-up's scheduler
        int step;
        bool held = false;
        int ticks = 0;
    };

    // Finds the two texts under `root` and shows 0 for both; false when one is missing.
    bool init(engine::Node* root, int limit, int unitPrice);

    // A touch of the step button of `hold` in pop-up `pop`: began holds it and schedules
    // `repeat` on `pop`; ended plays effect 2, ends the hold and steps once; cancelled ends it.
    void press(engine::Node* pop, Hold& hold, engine::Widget::TouchEventType type,
               const std::function<void(float)>& repeat);
    // One repeat tick: a step from the fourth tick of a hold on.
    void tick(Hold& hold);

    int count() const;

    Hold add{"add", "judgeStatusAdd", 1};
    Hold abstract{"abstract", "judgeStatusAbstract", -1};

  private:
    // Within 0 and the limit; a step that would leave them changes nothing.
    void applyStep(int step);

    engine::Node* root_ = nullptr;
    engine::Text* count_ = nullptr;
    engine::Text* total_ = nullptr;
    int limit_ = 0;
    int unitPrice_ = 0;
};
