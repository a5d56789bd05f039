#include "home/SkillenhanceGeneral.h"

#include <string>

#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "home/PopUpSetUp.h"

using engine::ImageView;
using engine::Text;
using engine::Widget;

namespace {

constexpr int STARS = 5;
// A description longer than this many bytes gets the two-line box.
constexpr size_t ONE_LINE_BYTES = 12;
const engine::Size TWO_LINE_BOX(276, 69);

}  // namespace

SkillenhanceGeneral* SkillenhanceGeneral::create(int gid) {
    return engine::createWithInit<SkillenhanceGeneral>(gid);
}

bool SkillenhanceGeneral::init(int gid) {
    if (!PopBase::init()) {
        return false;
    }
    engine::Node* root = addCentredLayout(this, "xiangqingtanchuang.csb");
    auto* frame = seekChildByNameWithRetType<ImageView>(root, "waikuang");
    auto* portrait = seekChildByNameWithRetType<ImageView>(root, "neikuang");
    auto* name = seekChildByNameWithRetType<Text>(root, "generalname");
    auto* skillName = seekChildByNameWithRetType<Text>(root, "skillname");
    auto* skillDescription = seekChildByNameWithRetType<Text>(root, "skilldes");
    ImageView* stars[STARS];
    for (int k = 0; k < STARS; ++k) {
        stars[k] = seekChildByNameWithRetType<ImageView>(root, "star" + std::to_string(k + 1));
        if (!stars[k]) {
            return false;
        }
    }
    if (!frame || !portrait || !name || !skillName || !skillDescription ||
        !touchBackground(root, "zhezhao", this, &SkillenhanceGeneral::clickBeijingCallback)) {
        return false;
    }

    engine::VariantMap general = data::General::getInstance()->getGeneralByGID(gid);
    engine::VariantMap skill = general["skill"].asVariantMap();
    engine::VariantMap frames = general["generalcoefficient"].asVariantMap();
    frame->loadTexture(frames["sewaikuang"].asString());
    portrait->loadTexture(general["photoname"].asString());
    const int quality = general["quality"].asInt();
    for (int k = 0; k < STARS; ++k) {
        stars[k]->loadTexture(k < quality ? "star1.png" : "hei1.png");
    }
    name->setString(general["name"].asString());
    skillName->setString(skill["skillname"].asString());
    const std::string description = skill["skilldes"].asString();
    if (description.size() > ONE_LINE_BYTES) {
        skillDescription->setTextAreaSize(TWO_LINE_BOX);
    }
    skillDescription->setString(description);
    return true;
}

void SkillenhanceGeneral::clickBeijingCallback(engine::Ref*, Widget::TouchEventType type) {
    closeOnRelease(this, type);
}
