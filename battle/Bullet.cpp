/*
 * Flies one shot in a straight line from its start to its target and removes it on arrival. create
 * stores the damage and the shooter's values, bringing kind and quality into range, and init
 * relies on that when it picks the picture and glow from the tables. init then turns the picture
 * along the path and starts the move. Hits are not tested here: the bullet carries its damage and
 * getRect gives its box at the current position.
 */
#include "battle/Bullet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/platform/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int CHARIOT_KINDS = 6;
constexpr int QUALITIES = 5;

// A chariot's shot by chariot id (row) and quality (column).
const char* const kChariotShots[CHARIOT_KINDS][QUALITIES] = {
    {"pd/bullet_girl_3_level_36.png", "pd/bullet_girl_3_level_37.png",
     "pd/bullet_girl_3_level_38.png", "pd/bullet_girl_3_level_39.png",
     "pd/bullet_girl_3_level_40.png"},
    {"pd/bullet_girl_1_level_29.png", "pd/bullet_girl_1_level_30.png",
     "pd/bullet_girl_1_level_31.png", "pd/bullet_girl_1_level_32.png",
     "pd/bullet_girl_1_level_33.png"},
    {"pd/bullet_girl_1_level_36.png", "pd/bullet_girl_1_level_37.png",
     "pd/bullet_girl_1_level_38.png", "pd/bullet_girl_1_level_39.png",
     "pd/bullet_girl_1_level_40.png"},
    {"pd/bullet_girl_2_level_17.png", "pd/bullet_girl_2_level_18.png",
     "pd/bullet_girl_2_level_19.png", "pd/bullet_girl_2_level_20.png",
     "pd/bullet_girl_2_level_21.png"},
    // Found through the "pd" search path.
    {"bullet_girl_2_level_29.png", "pd/bullet_girl_2_level_30.png", "pd/bullet_girl_2_level_31.png",
     "pd/bullet_girl_2_level_32.png", "pd/bullet_girl_2_level_33.png"},
    {"pd/bullet_girl_2_level_36.png", "pd/bullet_girl_2_level_37.png",
     "pd/bullet_girl_2_level_38.png", "pd/bullet_girl_2_level_39.png",
     "pd/bullet_girl_2_level_40.png"},
};

// The glow of a chariot's shot; only the first chariot's differs by quality.
const char* const kFirstChariotGlows[QUALITIES] = {"pd/shine9.plist", "pd/shine10.plist",
                                                   "pd/shine11.plist", "pd/shine13.plist",
                                                   "pd/shine12.plist"};
// The first entry is null because kind 1 takes its glow from kFirstChariotGlows; init does not
// read this entry.
const char* const kChariotGlows[CHARIOT_KINDS] = {nullptr,
                                                  "pd/shine14.plist",
                                                  "pd/shine23.plist",
                                                  "pd/shine19_20.plist",
                                                  "pd/shine20.plist",
                                                  "pd/shine14.plist"};

const char* const kSoldierArrow = "pd/arrow.png";
const char* const kTowerArrow = "pd/jian.png";

// Kinds count from 1 and table rows from 0, so init looks up kind_ - 1.
bool isChariotShot(int kind) {
    return kind >= 1 && kind <= CHARIOT_KINDS;
}

// A missing key gives 0, so a shot can be created with an empty map: its type and critical chance
// are then 0.
float readFloat(const engine::VariantMap& data, const char* key) {
    auto found = data.find(key);
    return found == data.end() ? 0.0f : found->second.asFloat();
}

int readInt(const engine::VariantMap& data, const char* key) {
    auto found = data.find(key);
    return found == data.end() ? 0 : found->second.asInt();
}

bool readBool(const engine::VariantMap& data, const char* key) {
    auto found = data.find(key);
    return found != data.end() && found->second.asBool();
}

// The heading of `v` in the engine's clockwise degrees; 0 for no direction.
float headingOf(const engine::Vec2& v) {
    const float length = v.length();
    // Avoids dividing by zero when start and target are the same point.
    if (length == 0.0f) {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1, where acos gives no number, hence the clamp.
    // acos knows only 0 to 180 degrees, so the sign comes from y: straight up gives -90, straight
    // down 90, straight left 180.
    const float unsignedAngle = std::acos(std::clamp(v.x / length, -1.0f, 1.0f)) * 57.29578f;
    return v.y > 0 ? -unsignedAngle : unsignedAngle;
}

}  // namespace

Bullet* Bullet::create(int damage, const engine::Vec2& start, const engine::Vec2& target, int kind,
                       int quality, int /*side*/, const engine::VariantMap& soldierData) {
    auto* bullet = new Bullet();
    bullet->damage_ = damage;
    bullet->start_ = start;
    bullet->target_ = target;
    // An unknown kind flies as a soldier's arrow.
    bullet->kind_ = isChariotShot(kind) || kind == TOWER_ARROW ? kind : SOLDIER_ARROW;
    // Keeps the column index in init within 0 to 4: a quality of 0 becomes 1 and one of 9 becomes
    // 5.
    bullet->quality_ = std::clamp(quality, 1, QUALITIES);
    bullet->soldierType_ = readInt(soldierData, "type");
    bullet->critChance_ = readInt(soldierData, "baojilv");
    bullet->critDamage_ = readFloat(soldierData, "baojidamage");
    bullet->helper_ = readBool(soldierData, "helper");
    return engine::initOrDelete(bullet);
}

bool Bullet::init() {
    if (!Layer::init()) {
        return false;
    }
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;

    float headingOffset = 0.0f;
    if (isChariotShot(kind_)) {
        // Kind 2 at quality 3 reads row 1, column 2: "pd/bullet_girl_1_level_31.png".
        sprite_ = engine::Sprite::create(kChariotShots[kind_ - 1][quality_ - 1]);
        const char* glowFile =
            kind_ == 1 ? kFirstChariotGlows[quality_ - 1] : kChariotGlows[kind_ - 1];
        engine::ParticleSystem* glow = engine::ParticleSystem::create(glowFile);
        glow->setRotation(90);
        glow->setScale(1.6f);
        glow->setPosition(sprite_->getPosition());
        glow->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Added before the sprite and at the same order, so the picture is drawn over its glow.
        addChild(glow);
        // The shot pictures point up.
        headingOffset = -90.0f;
    } else if (kind_ == SOLDIER_ARROW) {
        sprite_ = engine::Sprite::create(kSoldierArrow);
        headingOffset = -20.0f;
    } else {
        sprite_ = engine::Sprite::create(kTowerArrow);
        sprite_->setScale(0.8f);
        // The arrow pivots on its tail.
        sprite_->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    }

    const engine::Vec2 path = target_ - start_;
    // Works out as length / visibleHeight, so every shot has the same speed of one visible height
    // a second: with a height of 640, a path of 320 takes 320 / 320 * 0.5 = 0.5 s.
    const float flightTime = path.length() / (visibleHeight * 0.5f) * 0.5f;
    sprite_->setRotation(sprite_->getRotation() + headingOf(path) + headingOffset);
    addChild(sprite_, 0);
    // The start and the target are both in the parent's space, so the layer's own scale below does
    // not change the path.
    setPosition(start_);

    runAction(engine::Sequence::create(engine::MoveTo::create(flightTime, target_),
                                       engine::CallFunc::create([this] {
                                           // Set before the removal, which may free the bullet if
                                           // the parent held the last reference.
                                           dead_ = true;
                                           removeFromParent();
                                       })));

    pictureRect_ = sprite_->getTextureRect();
    setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    setScale(0.5f);
    return true;
}

// The box is centred on the bullet's position and keeps the picture's full size, without the
// layer's scale or the sprite's rotation. A picture of 40 by 20 at (100, 50) covers x 80 to 120
// and y 40 to 60.
engine::Rect Bullet::getRect() const {
    const float width = pictureRect_.getMaxX();
    const float height = pictureRect_.getMaxY();
    const engine::Vec2 centre = getPosition();
    return engine::Rect(centre.x - width / 2, centre.y - height / 2, width, height);
}
