/*
 * Builds a row of icons for what a stage drops, with the gold last. create passes the stage and
 * difficulty through the constructor, because init takes no arguments. init then reads the drops,
 * takes one item out of the layout as a template and adds a clone for each entry. A full-screen
 * touch area sends its touches to close.
 */
#include "home/Tips.h"

#include <algorithm>
#include <string>

#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/LevelReward.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

using engine::Widget;

namespace {

constexpr float ITEM_Y = 150;
constexpr float GENERAL_SCALE = 0.6f;
constexpr float GOODS_SCALE = 0.55f;
constexpr float GOLD_SCALE = 1.1f;
// The face in a general's portrait.
const engine::Rect FACE{100, 110, 120, 120};
const char* const GOLD = "金币";

}  // namespace

const char* Tips::goodsPicture(int goodsId) {
    static const char* const pictures[] = {"lvselingjian.png", "lanselingjian.png",
                                           "ziselingjian.png", "chengselingjian.png"};
    // Ids count from 1 and the array from 0, so id 1 reads entry 0 and id 4 entry 3. Any other id
    // gives an empty string instead of an index outside the array.
    return goodsId >= 1 && goodsId <= 4 ? pictures[goodsId - 1] : "";
}

Tips* Tips::create(int stageId, int difficulty) {
    return engine::initOrDelete(new Tips(stageId, difficulty));
}

bool Tips::init() {
    if (!PopBase::init()) {
        return false;
    }
    engine::VariantMap drops = data::LevelReward::getInstance()->getTips(stageId_);

    engine::Node* root = engine::LayoutLoader::createNode("diaoluo.csb");
    auto* panel = seekChildByNameWithRetType<Widget>(root, "panel");
    auto* prize = seekChildByNameWithRetType<Widget>(panel, "prize");
    // Checked once on the template, so addItem can use a clone's icon and name without testing
    // them.
    if (!prize || !seekChildByNameWithRetType<engine::ImageView>(prize, "icon") ||
        !seekChildByNameWithRetType<engine::Text>(prize, "name")) {
        return false;
    }
    root->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root);
    addChild(root);

    engine::Layout* background = engine::Layout::create();
    background->setContentSize(engine::Director::getInstance()->getVisibleSize());
    background->setTouchEnabled(true);
    background->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { close(sender, type); });
    // Depth -1 puts it behind the layout, which was added at the default depth of 0.
    addChild(background, -1, "beijing");

    const float width = panel->getContentSize().width;
    // The template is only cloned; the panel keeps it alive until it is detached.
    prize->retain();
    prize->removeFromParent();
    // The returned icon still shows the template's picture; the gold entries keep it and change
    // just the scale.
    auto addItem = [&](float x, const std::string& caption) {
        Widget* item = prize->clone();
        item->setPosition(x, ITEM_Y);
        seekChildByNameWithRetType<engine::Text>(item, "name")->setString(caption);
        panel->addChild(item);
        return seekChildByNameWithRetType<engine::ImageView>(item, "icon");
    };
    auto showPicture = [](engine::ImageView* icon, const std::string& picture, float scale) {
        // Lets the icon take the loaded picture's own size, so the scale applies to that and not
        // to the size in the layout.
        icon->ignoreContentAdaptWithSize(true);
        icon->loadTexture(picture);
        icon->setScale(scale);
    };

    if (difficulty_ == 0) {
        // n counts the generals plus the gold, and the entries divide the width into n + 1 equal
        // parts. With two generals n is 3: on a width of 800 they stand at 200 and 400 and the
        // gold at 600. A negative count is taken as 0, which leaves the gold alone in the middle.
        const int n = std::max(0, drops["out_num"].asInt()) + 1;
        data::General* generals = data::General::getInstance();
        for (int k = 1; k < n; ++k) {
            const std::string index = std::to_string(k);
            engine::ImageView* icon =
                addItem(width * k / (n + 1), drops["out_gname" + index].asString());
            const int gid = drops["out_gid" + index].asInt();
            showPicture(icon, generals->getGeneralByGID(gid)["photoname"].asString(),
                        GENERAL_SCALE);
            // Comes after loadTexture, since the rectangle is cut from the loaded picture.
            icon->setTextureRect(FACE);
        }
        addItem(width * n / (n + 1), GOLD)->setScale(GOLD_SCALE);
    } else {
        showPicture(addItem(width / 3, drops["out2_goods_name"].asString()),
                    goodsPicture(drops["out2_goods_id"].asInt()), GOODS_SCALE);
        addItem(width * 2 / 3, GOLD)->setScale(GOLD_SCALE);
    }
    // Gives back the reference taken before the template was detached; the last clone has been
    // made by now.
    prize->release();
    return true;
}

void Tips::close(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    moveOut();
}
