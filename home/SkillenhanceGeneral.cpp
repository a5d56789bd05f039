/*
 * Opens a general's card that closes on a touch, leaving the work to the shared pop-up steps.
 */
#include "home/SkillenhanceGeneral.h"

#include "engine/base/Create.h"
#include "home/PopUpSetUp.h"

using engine::Widget;

SkillenhanceGeneral* SkillenhanceGeneral::create(int gid) {
    return engine::createWithInit<SkillenhanceGeneral>(gid);
}

bool SkillenhanceGeneral::init(int gid) {
    if (!PopBase::init()) {
        return false;
    }
    engine::Node* root = addCentredLayout(this, "xiangqingtanchuang.csb");
    // The background is wired only once the card is filled; if either step fails, init is false.
    return fillGeneralCard(root, gid) &&
           touchBackground(root, "zhezhao", this, &SkillenhanceGeneral::clickBeijingCallback);
}

void SkillenhanceGeneral::clickBeijingCallback(engine::Ref*, Widget::TouchEventType type) {
    closeOnRelease(this, type);
}
