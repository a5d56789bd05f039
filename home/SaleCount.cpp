/*
 * Keeps a chosen amount in a text widget and moves it by single steps. press starts and stops a
 * timer on the pop-up, tick counts that timer's beats, and both change the amount through
 * applyStep, which also refreshes the total. init must succeed first, since the other methods use
 * the texts it finds.
 */
#include "home/SaleCount.h"

#include <cstdint>
#include <string>

#include "core/UIHelpers.h"
#include "data/Music.h"
#include "engine/ui/Text.h"

using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr float HOLD_TICK = 0.2f;
// From the fourth tick on (0.8 s after the press) every tick is a step.
constexpr int TICKS_BEFORE_REPEAT = 3;

}  // namespace

bool SaleCount::init(engine::Node* root, int limit, int unitPrice) {
    root_ = root;
    limit_ = limit;
    unitPrice_ = unitPrice;
    count_ = seekChildByNameWithRetType<engine::Text>(root, "fragmentNumber");
    total_ = seekChildByNameWithRetType<engine::Text>(root, "goldnumber");
    if (!count_ || !total_) {
        return false;
    }
    count_->setString("0");
    total_->setString("0");
    return true;
}

void SaleCount::press(engine::Node* pop, Hold& hold, TouchType type,
                      const std::function<void(float)>& repeat) {
    if (type == TouchType::BEGAN) {
        pressLook(seekChildByName(root_, hold.picture), type);
        hold.held = true;
        hold.ticks = 0;
        pop->schedule(repeat, HOLD_TICK, hold.timer);
    } else if (type == TouchType::ENDED || type == TouchType::CANCELED) {
        pressLook(seekChildByName(root_, hold.picture), type);
        hold.held = false;
        pop->unschedule(hold.timer);
        // The release steps even after repeats: a hold of about 1.1 s has stepped at 0.8 s and 1.0
        // s, and lifting the finger adds a third step.
        if (type == TouchType::ENDED) {
            data::Music::getInstance()->playEffect(data::Music::NONAME);
            applyStep(hold.step);
        }
    }
}

void SaleCount::tick(Hold& hold) {
    if (hold.held && ++hold.ticks > TICKS_BEFORE_REPEAT) {
        applyStep(hold.step);
    }
}

// The text itself is the store, so it must hold a number: std::stoi throws on text that does not
// start with one.
int SaleCount::count() const {
    return std::stoi(count_->getString());
}

void SaleCount::applyStep(int step) {
    const int next = count() + step;
    if (next < 0 || next > limit_) {
        return;
    }
    count_->setString(std::to_string(next));
    // Widened before multiplying: 50000 pieces at 50000 gold make 2500000000, more than a 32-bit
    // int holds.
    total_->setString(std::to_string(int64_t{next} * unitPrice_));
}
