/*
 * Holds the set-up steps that pop-ups share: loading a layout, filling a general's card and
 * closing on a touch. Both loaders centre the new root and pass it to one helper that attaches it
 * and runs the layout pass. The card filler works on a root loaded this way and finds its widgets
 * by name. Nothing is remembered between calls.
 */
#include "home/PopUpSetUp.h"

#include <string>

#include "data/General.h"
#include "data/Music.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

constexpr int STARS = 5;
// A skill description longer than this many bytes gets the two-line box.
constexpr size_t ONE_LINE_BYTES = 12;
const engine::Size TWO_LINE_BOX(276, 69);

engine::Node* addLaidOut(PopBase* pop, engine::Node* root) {
    pop->addChild(root);
    engine::LayoutLoader::doLayout(root);
    return root;
}

}  // namespace

engine::Node* addCentredLayout(PopBase* pop, const std::string& file) {
    engine::Node* root = engine::LayoutLoader::createNode(file);
    centreInWindow(root);
    return addLaidOut(pop, root);
}

engine::Node* addFullScreenLayout(PopBase* pop, const std::string& file) {
    engine::Node* root = engine::LayoutLoader::createNode(file);
    // Set before the layout pass, so that pass works from the visible size and not from the size
    // in the layout file.
    root->setContentSize(engine::Director::getInstance()->getVisibleSize());
    centreInWindow(root);
    return addLaidOut(pop, root);
}

// Looks up every widget before changing one, so a false return leaves the card as loaded. The gid
// is tested after the lookups: an incomplete layout fails even for a gid of 0.
bool fillGeneralCard(engine::Node* root, int gid) {
    using engine::ImageView;
    using engine::Text;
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
    if (!frame || !portrait || !name || !skillName || !skillDescription) {
        return false;
    }
    if (gid == 0) {
        return true;
    }
    engine::VariantMap general = data::General::getInstance()->getGeneralByGID(gid);
    engine::VariantMap skill = general["skill"].asVariantMap();
    engine::VariantMap frames = general["generalcoefficient"].asVariantMap();
    frame->loadTexture(frames["sewaikuang"].asString());
    portrait->loadTexture(general["photoname"].asString());
    const int quality = general["quality"].asInt();
    // A quality of 3 puts "star1.png" in the first three and "hei1.png" in the last two.
    for (int k = 0; k < STARS; ++k) {
        stars[k]->loadTexture(k < quality ? "star1.png" : "hei1.png");
    }
    name->setString(general["name"].asString());
    skillName->setString(skill["skillname"].asString());
    const std::string description = skill["skilldes"].asString();
    // size() counts bytes: in UTF-8 a Chinese character usually takes three, so four fit within
    // the limit and a fifth switches to the two-line box.
    if (description.size() > ONE_LINE_BYTES) {
        skillDescription->setTextAreaSize(TWO_LINE_BOX);
    }
    skillDescription->setString(description);
    return true;
}

void stretchBackground(engine::Node* root, const std::string& name) {
    if (engine::Node* background = seekChildByName(root, name)) {
        stretchToVisibleWidth(background);
    }
}

// Other touch types do nothing, so a cancelled touch leaves the pop-up open.
void closeOnRelease(PopBase* pop, engine::Widget::TouchEventType type) {
    if (type == engine::Widget::TouchEventType::ENDED) {
        data::Music::getInstance()->playEffect(data::Music::NONAME);
        pop->moveOut();
    }
}
