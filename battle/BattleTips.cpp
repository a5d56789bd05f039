/*
 * Builds a badge from an icon layout chosen by kind, an optional number written into that layout,
 * and a bar made from the duration. The factory stores its arguments first, then init() reads them
 * to assemble the children.
 */
#include "battle/BattleTips.h"

#include <string>

#include "battle/UnitEffects.h"
#include "core/UIHelpers.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/ui/TextAtlas.h"

const char* const BattleTips::BAR_PICTURE = "battletips/cdjianshao.png";

namespace {

// Found through the "battletips" search path, which comes before "skilleffect": "wudi.csb" is
// the badge, not the invincibility effect.
const char* layoutOf(TipsName kind) {
    switch (kind) {
        case TipsName::fangyu:
            return "fangyu.csb";
        case TipsName::pushang:
            return "pushang.csb";
        case TipsName::baojilv:
            return "baojilv.csb";
        case TipsName::wudi:
            return "wudi.csb";
        case TipsName::gongsu:
            return "gongsu.csb";
    }
    // Reached only by a value outside the enumerators; init() then adds the bar without an icon.
    return nullptr;
}

}  // namespace

BattleTips* BattleTips::create(TipsName kind, int duration, int number) {
    auto* tips = new BattleTips();
    // These must be set before init(), which picks the layout, number and bar from them.
    tips->kind_ = kind;
    tips->duration_ = duration;
    tips->number_ = number;
    if (!tips->init()) {
        delete tips;
        return nullptr;
    }
    tips->autorelease();
    return tips;
}

bool BattleTips::init() {
    if (!Node::init()) {
        return false;
    }
    engine::Vec2 layoutPosition;
    if (const char* file = layoutOf(kind_)) {
        engine::Node* layout = engine::LayoutLoader::createNode(file);
        layoutPosition = layout->getPosition();
        addChild(layout);
        if (number_ != 0) {
            // A layout without a "num" atlas simply shows no number; with one, 3 becomes "3/".
            if (auto* num = seekChildByNameWithRetType<engine::TextAtlas>(layout, "num")) {
                num->setString(std::to_string(number_) + "/");
            }
        }
    }
    // The bar is the layout's sibling, so it shares its coordinate space: a layout at (10, 100)
    // puts it at (10, 60).
    addChild(drainingBar(BAR_PICTURE, layoutPosition - engine::Vec2(0, 40), duration_));
    return true;
}
