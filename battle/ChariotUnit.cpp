/*
 * Builds a chariot from its layout and drives how it looks and reacts in battle. buildChariot has
 * to run first, because it sets chariot_ and timeline_, on which walking, aiming, exploding and
 * the launch point rely; bar_ may stay null. Walking, shooting and dying are frame ranges of that
 * one timeline, so a later jump replaces the range being played. Short-lived states such as
 * contact fire, Dravik hits and invincibility are flags that a delayed callback on this node
 * clears.
 */
#include "battle/ChariotUnit.h"

#include <cmath>

#include "battle/BattleTips.h"
#include "battle/Battlefield.h"
#include "battle/UnitEffects.h"
#include "core/UIHelpers.h"
#include "data/Music.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"

// A layout without this node still works: getPDPosition then starts from the chariot's origin and
// aim from the unit's position.
const char* const ChariotUnit::WEAPON_NODE = "pt";
const char* const ChariotUnit::PHOTO_NODE = "wujiang";

namespace {

constexpr float RADIANS_TO_DEGREES = 57.29578f;
constexpr float CHARIOT_SCALE = 0.85f;
// Chariot 6 launches from under its weapon.
constexpr int LOW_LAUNCH_CHARIOT = 6;
constexpr float LOW_LAUNCH_DROP = 30;
constexpr float DT_SECONDS = 0.2f;
// Invincibility: the tag of its badge and of its pending end.
constexpr int WUDI_TAG = 9;

}  // namespace

std::string ChariotUnit::pictureName(int cid, int quality) {
    static const char* const chariotOne[] = {"baizhanche.csb", "lvzhanche.csb", "lanzhanche.csb",
                                             "zizhanche.csb", "chengzhanche.csb"};
    static const char* const others[] = {"zhuque", "xuanwu", "qinglong", "baihu", "guitou"};
    if (cid == 1) {
        // Quality counts from 1 and the table from 0; testing the range first keeps the index
        // within 0 to 4.
        return quality >= 1 && quality <= 5 ? chariotOne[quality - 1] : "";
    }
    if (cid >= 2 && cid <= 6) {
        // The table begins with chariot 2, so chariot 4 at quality 3 reads entry 2 and gives
        // "qinglong3.csb".
        return others[cid - 2] + std::to_string(quality) + ".csb";
    }
    return "";
}

float ChariotUnit::weaponAngleOffset(int cid, int quality) {
    return cid == 1 && quality == 1 ? 33.3f : 0.0f;
}

void ChariotUnit::buildChariot(int cid, int quality, const std::string& photo, bool facingLeft) {
    cid_ = cid;
    quality_ = quality;
    picture_ = pictureName(cid, quality);
    weaponOffset_ = weaponAngleOffset(cid, quality);
    chariot_ =
        picture_.empty() ? engine::Node::create() : engine::LayoutLoader::createNode(picture_);
    // The negative x scale mirrors the weapon together with the picture, which lets aim use one
    // angle rule for both directions.
    chariot_->setScale(facingLeft ? -CHARIOT_SCALE : CHARIOT_SCALE, CHARIOT_SCALE);
    // Tints (freezing, aiming) reach the pictures.
    chariot_->setCascadeColorEnabled(true);
    addChild(chariot_);
    if (auto* portrait = seekChildByNameWithRetType<engine::Sprite>(chariot_, PHOTO_NODE)) {
        portrait->setTexture(photo);
    }
    timeline_ = engine::LayoutLoader::createTimeline(picture_);
    // walk, aim and explode later jump within this same running timeline.
    chariot_->runAction(timeline_);
    timeline_->gotoFrameAndPlay(WALK_FIRST, WALK_LAST, true);
}

// Drawn at 60 percent opacity (153 of 255) and at z -1, behind the chariot.
void ChariotUnit::addShadow(float scaleX, const engine::Vec2& position) {
    engine::Sprite* shadow = engine::Sprite::create("yingzi.png");
    shadow->setOpacity(153);
    shadow->setScaleX(scaleX);
    shadow->setPosition(position);
    addChild(shadow, -1);
}

void ChariotUnit::addHitPointBar(const std::string& file, const engine::Vec2& position) {
    engine::Node* layout = engine::LayoutLoader::createNode(file);
    layout->setPosition(position);
    addChild(layout, 1);
    bar_ = seekChildByNameWithRetType<engine::LoadingBar>(layout, "blood");
}

void ChariotUnit::showHitPoints(int hp, int maxHP) {
    if (bar_ != nullptr) {
        // 30 of 120 gives 25 percent. The cast prevents integer division, which would give 0 for
        // anything below full, and a maximum of 0 shows an empty bar instead of dividing by it.
        bar_->setPercent(maxHP > 0 ? static_cast<float>(hp) / maxHP * 100 : 0);
    }
}

void ChariotUnit::walk(float) {
    // Stops a delayed walk, such as the one aim schedules, from replacing the dying frames.
    if (!dead_) {
        timeline_->gotoFrameAndPlay(WALK_FIRST, WALK_LAST, true);
    }
}

engine::Vec2 ChariotUnit::getPDPosition() const {
    engine::Node* weapon = chariot_->getChildByName(WEAPON_NODE);
    engine::Vec2 point = weapon != nullptr ? weapon->getPosition() : engine::Vec2();
    if (cid_ == LOW_LAUNCH_CHARIOT) {
        // Taken off in the chariot picture's own coordinates, before the point is converted to the
        // battlefield.
        point.y -= LOW_LAUNCH_DROP;
    }
    return battlefieldPoint(this, chariot_, point);
}

engine::Rect ChariotUnit::getRect() const {
    const engine::Vec2& at = getPosition();
    // The box is centred across but not in height: a unit at (500, 300) covers x 304.5 to 695.5
    // and y 172.5 to 385.
    return engine::Rect(at.x - 195.5f, at.y - 127.5f, 391, 212.5f);
}

engine::VariantMap ChariotUnit::getSoldierData() const {
    engine::VariantMap data;
    data["baojilv"] = baoJiLv_.value();
    data["baojidamage"] = baoJiDamage_;
    return data;
}

void ChariotUnit::setDt() {
    dt_ = true;
    runAfter(this, DT_SECONDS, [this] { dt_ = false; });
}

void ChariotUnit::setDravik(bool hit) {
    dravik_ = hit;
    runAfter(this, DT_SECONDS, [this] { dravik_ = false; });
}

void ChariotUnit::setTipsPos(BattleTips* tip) {
    // Both vectors are in this unit's coordinates, the space in which addTips adds the badge as a
    // child.
    tips_.place(tip, chariot_->getPosition() + engine::Vec2(0, 200), engine::Vec2(0, 80));
}

void ChariotUnit::aim(const engine::Vec2& target, const engine::Vec2& offset, bool facingLeft) {
    timeline_->gotoFrameAndPlay(SHOOT_FIRST, SHOOT_LAST, false);
    engine::Node* weapon = chariot_->getChildByName(WEAPON_NODE);
    const engine::Vec2 from =
        weapon != nullptr ? battlefieldPoint(this, chariot_, weapon->getPosition()) : getPosition();
    // The offset shifts the starting point of the aim, not the target: the result equals target -
    // from + offset.
    const engine::Vec2 d = target - (from - offset);
    // The unsigned angle to the way the chariot faces, negative when the target is higher.
    const float ahead = facingLeft ? -d.x : d.x;
    // Facing right with d = (100, 50), or left with d = (-100, 50), ahead is 100 and the angle
    // about 26.6, stored as -26.6. A target behind the chariot makes ahead negative and the angle
    // larger than 90.
    const float angle = std::atan2(std::fabs(d.y), ahead) * RADIANS_TO_DEGREES;
    rotation_ = d.y > 0 ? -angle : angle;
    if (weapon != nullptr) {
        // The drawing's own slant goes to the node only, so rotation_ stays the pure aim: with an
        // offset of 33.3 and an aim of -26.6 the node turns to 6.7.
        weapon->setRotation(weaponOffset_ + rotation_);
    }
    runAfter(this, 0.05f, [this] { walk(0); });
}

void ChariotUnit::showHit(int damage, float flashScale) {
    floatUp(this, damageNumber(damage), engine::Vec2(0, 100), 10);
    engine::Node* flash = playLayoutFor("generaldead.csb", 0.41666666f);
    flash->setScale(flashScale);
    addChild(flash, 2);
}

void ChariotUnit::showMark(const std::string& picture) {
    floatUp(this, engine::Sprite::create(picture), engine::Vec2(0, 150), 10);
}

// Does not set dead_ itself. A subclass has to set it as well, or a walk still pending from aim
// would restart the walking loop over the dying frames.
void ChariotUnit::explode() {
    addChild(playLayout("boom.csb", false), 20);
    timeline_->gotoFrameAndPlay(DIE_FIRST, DIE_LAST, false);
}

void ChariotUnit::addEffect(const std::string& name, const std::string& file, float scale,
                            const engine::Vec2& position) {
    // The effect loops and does not end by itself, so the name is the handle for replacing it here
    // and for removing it in wuDi.
    removeChildByName(name);
    engine::Node* effect = playLayout(file, true);
    effect->setScale(scale);
    effect->setPosition(position);
    addChild(effect, 100, name);
}

void ChariotUnit::addTips(TipsName kind, int seconds, int number, int tag) {
    // The old badge goes before setTipsPos places the new one, so the two do not stand over the
    // chariot together.
    tips_.removeTagged(this, tag);
    BattleTips* tip = BattleTips::create(kind, seconds, number);
    setTipsPos(tip);
    tip->setScale(0.8f);
    addChild(tip, 10, tag);
}

void ChariotUnit::wuDi(int seconds, const engine::Vec2& effectPosition) {
    addEffect("wudi", "skilleffect/wudi.csb", 2.0f, effectPosition);
    data::Music::getInstance()->playEffect(data::Music::DICI_AGAIN);
    // Cancels the end scheduled by an earlier cast. Without this, a 5 s cast followed 3 s later by
    // another would end at 5 s instead of 8 s. It must come before runAfter below, which uses the
    // same tag.
    stopActionByTag(WUDI_TAG);
    invincible_ = true;
    addTips(TipsName::wudi, seconds, 0, WUDI_TAG);
    runAfter(
        this, seconds,
        [this] {
            tips_.removeTagged(this, WUDI_TAG);
            invincible_ = false;
            removeChildByName("wudi");
        },
        WUDI_TAG);
}
