/*
 * Builds the column of caltrops and holds a reference to each besides the one the scene keeps. The
 * pointers in caltrops_ therefore stay valid until the row is destroyed.
 */
#include "battle/DiCiRow.h"

#include "battle/DiCi.h"
#include "engine/base/Create.h"
#include "engine/platform/Director.h"

namespace {

constexpr float FIRST_Y = 210.0f;
constexpr float SPACING = 60.0f;

}  // namespace

DiCiRow* DiCiRow::create(int quality) {
    auto* row = new DiCiRow();
    row->quality_ = quality;
    return engine::initOrDelete(row);
}

DiCiRow::~DiCiRow() {
    // Balances the retain in init; a row whose init stopped halfway releases just those it had
    // stored.
    for (DiCi* caltrop : caltrops_) {
        caltrop->release();
    }
}

bool DiCiRow::init() {
    if (!Layer::init()) {
        return false;
    }
    // Drawn over everything on the field: the depth sort adds the tag to the y.
    setTag(static_cast<int>(engine::Director::getInstance()->getVisibleSize().height + 100));
    for (int i = 0; i < CALTROPS; ++i) {
        DiCi* caltrop = DiCi::create(quality_);
        if (!caltrop) {
            return false;
        }
        // Runs from y = 210 to 630, while the z order falls from 8 to 1.
        caltrop->setPositionY(i * SPACING + FIRST_Y);
        addChild(caltrop, CALTROPS - i);
        caltrop->retain();
        caltrops_.push_back(caltrop);
    }
    return true;
}
