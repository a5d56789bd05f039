/*
 * Builds a fence from a picture and a hit-point bar and wears it down. hurt() turns a hit into an
 * amount and passes it to hpReduce(), which other damage can call directly. That method shows the
 * number, updates the bar and picks one of three outcomes: destroyed, damaged picture or
 * unchanged. dead_ stays set from the destroying hit until the delayed removal, so that hit alone
 * returns true.
 */
#include "battle/LiBa.h"

#include <algorithm>

#include "battle/UnitEffects.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"

namespace {

const engine::Color3B kChosen(238, 3, 0);
const engine::Color3B kWhite(255, 255, 255);
constexpr float PICTURE_SCALE = 0.6f;
constexpr int OVER_PICTURE_Z = 100;
constexpr int FLOATING_Z = 10;
constexpr float DRAVIK_GUARD_SECONDS = 0.2f;

}  // namespace

LiBa* LiBa::create(int quality, int hp, int defense, int lane, bool enemy) {
    auto* fence = new LiBa();
    // The fields are filled before initOrDelete(), because init() picks the pictures by quality_
    // and mirrors them by enemy_.
    fence->quality_ = quality;
    fence->hp_ = hp;
    fence->maxHp_ = hp;
    fence->defense_ = defense;
    fence->lane_ = lane;
    fence->enemy_ = enemy;
    return engine::initOrDelete(fence);
}

bool LiBa::init() {
    if (!Layer::init()) {
        return false;
    }
    setTag(static_cast<int>(-engine::Director::getInstance()->getVisibleSize().height));

    engine::Node* blood = engine::LayoutLoader::createNode("blood.csb");
    bar_ = seekChildByNameWithRetType<engine::LoadingBar>(blood, "blood");
    if (!bar_) {
        return false;
    }
    blood->setScale(0.625f);
    blood->setPosition(0, 50);
    addChild(blood, OVER_PICTURE_Z, "blood");

    damagedPicture_ = "lb" + std::to_string(quality_) + "_1.png";
    engine::Sprite* picture = engine::Sprite::create("lb" + std::to_string(quality_) + ".png");
    pictureRect_ = picture->getTextureRect();
    // The full width of the picture, without PICTURE_SCALE.
    width_ = static_cast<int>(pictureRect_.getMaxX() - pictureRect_.getMinX());
    picture->setTag(static_cast<int>(-picture->getContentSize().height * 0.5f));
    picture->setScale(PICTURE_SCALE);
    if (enemy_) {
        picture->setScaleX(-PICTURE_SCALE);
    }
    addChild(picture);
    // hpReduce() and beChoose() go through this list, so a picture left out of it would keep its
    // texture and colour.
    pictures_.push_back(picture);

    setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    return true;
}

bool LiBa::hurt(float damage, int /*critFlag*/, int critChance, float critFactor) {
    if (dead_) {
        return false;
    }
    // Damage 50 against defence 45 leaves 5, which is lifted to a fifth, 10. A critical factor of
    // 1.5 then makes it 10 * 1.5 + 1 = 16.
    int amount = std::max(static_cast<int>(damage - defense_), static_cast<int>(damage * 0.2f));
    if (custom::Random::below(100) < critChance) {
        amount = static_cast<int>(amount * critFactor) + 1;
        engine::Sprite* mark = engine::Sprite::create("baoji.png");
        mark->setScale(0.5f);
        floatUp(this, mark, engine::Vec2(0, 90), FLOATING_Z);
    }
    return hpReduce(amount);
}

bool LiBa::hpReduce(int amount) {
    if (dead_) {
        return false;
    }
    // Small hits can arrive as 0: damage 4 against defence 10 gives a fifth of 4, cut to 0, and
    // still costs 1 here.
    amount = std::max(amount, 1);
    engine::Node* number = damageNumber(amount);
    number->setScale(0.7f);
    floatUp(this, number, engine::Vec2(0, 60), FLOATING_Z);
    hp_ -= amount;
    // The cast avoids integer division: 30 of 120 gives 25, where whole numbers would give 0.
    bar_->setPercent(static_cast<float>(hp_) / maxHp_ * 100);
    if (hp_ < 1) {
        // Set at once, since the fence stays in the scene for the explosion and could be hit
        // again.
        dead_ = true;
        engine::Node* explosion = playLayout("boom.csb", false);
        explosion->setScale(0.3f);
        addChild(explosion, OVER_PICTURE_Z);
        runAfter(this, REMOVE_SECONDS, [this] { removeFromParent(); });
        return true;
    }
    // The half is a whole number: with a maximum of 101 it is 50, so the picture changes at 49 and
    // not at 50.
    if (hp_ < maxHp_ / 2) {
        for (engine::Sprite* picture : pictures_) {
            picture->setTexture(damagedPicture_);
        }
    }
    return false;
}

void LiBa::beChoose(bool chosen) {
    for (engine::Sprite* picture : pictures_) {
        // White is the neutral tint and brings back the picture's own colours.
        picture->setColor(chosen ? kChosen : kWhite);
    }
}

void LiBa::setDravik(bool hit) {
    dravik_ = hit;
    runAfter(this, DRAVIK_GUARD_SECONDS, [this] { dravik_ = false; });
}

engine::Rect LiBa::getRect() const {
    const int width = static_cast<int>(pictureRect_.size.width);
    const int height = static_cast<int>(pictureRect_.size.height);
    const engine::Vec2 centre = getPosition();
    // The position is the middle of the picture: 120 wide at x 300 spans 240 to 360.
    return engine::Rect(centre.x - width * 0.5f, centre.y - height * 0.5f, width, height);
}
