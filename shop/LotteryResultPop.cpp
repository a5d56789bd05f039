/*
 * Shows the card of one stored draw result over the results screen and closes at a touch. init
 * turns the index into a general's id and hands it to fillGeneralCard, so the stored results must
 * still be there when it runs.
 */
#include "shop/LotteryResultPop.h"

#include "core/UIHelpers.h"
#include "data/Lottery.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "home/PopUpSetUp.h"

using engine::Widget;

LotteryResultPop* LotteryResultPop::create(int index) {
    return engine::createWithInit<LotteryResultPop>(index);
}

bool LotteryResultPop::init(int index) {
    if (!PopBase::init()) {
        return false;
    }
    engine::Node* root = engine::LayoutLoader::createNode("xiangqingtanchuang.csb");
    centreInWindow(root);
    root->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root);
    addChild(root, LAYOUT_DEPTH);

    const engine::VariantVector results = data::Lottery::getInstance()->getLotteryResultsList();
    int gid = 0;
    if (index >= 0 && index < static_cast<int>(results.size())) {
        engine::VariantMap result = results[index].asVariantMap();
        // A whole general is stored under "gid", fragments under "gfid"; both lead to the same
        // card. An index out of range leaves 0.
        gid = result.count("gid") ? result["gid"].asInt() : result["gfid"].asInt();
    }
    engine::Node* isNew = seekChildByName(root, "isnew");
    // Any failure here makes init return false, and create then gives null.
    if (!isNew || !fillGeneralCard(root, gid) ||
        !touchBackground(root, "zhezhao", this, &LotteryResultPop::clickBeijingCallback)) {
        return false;
    }
    isNew->setVisible(false);
    return true;
}

void LotteryResultPop::clickBeijingCallback(engine::Ref*, Widget::TouchEventType type) {
    closeOnRelease(this, type);
}
