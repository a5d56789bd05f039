/*
 * Fires bullets across the test battlefield and checks their flight, heading, picture, carried
 * values and box. Each test makes its bullets through shoot, which hangs them on the battlefield,
 * and then reads them at once or steps the clock to let them fly. Picture and glow are children of
 * the bullet and are found by their type. A bullet leaves its parent on arrival, so a test that
 * looks at it afterwards retains it first.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/Bullet.h"
#include "engine/platform/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "support/BattleFixture.h"

using engine::Vec2;

namespace {

class BulletTest : public battle_test::BattleFixture {
  protected:
    Bullet* shoot(int kind, int quality, Vec2 start, Vec2 target,
                  const engine::VariantMap& soldierData = {}, int damage = 10) {
        Bullet* bullet = Bullet::create(damage, start, target, kind, quality, 0, soldierData);
        battlefield()->addChild(bullet, 0, "bullet");
        return bullet;
    }
    static engine::Sprite* pictureOf(Bullet* bullet) {
        for (engine::Node* child : bullet->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
                return sprite;
            }
        }
        return nullptr;
    }
    static engine::ParticleSystem* glowOf(Bullet* bullet) {
        for (engine::Node* child : bullet->getChildren()) {
            if (auto* glow = dynamic_cast<engine::ParticleSystem*>(child)) {
                return glow;
            }
        }
        return nullptr;
    }
    static std::string fileOf(engine::Sprite* sprite) {
        const std::string& path = sprite->getTexture()->getPath();
        // Keeps what follows the resource folder: a path ending in /res/pd/arrow.png gives
        // pd/arrow.png. The 5 is the length of "/res/".
        return path.substr(path.find("/res/") + 5);
    }
};

// A shot and the time it needs at 720 units a second: 720 units take 1 s, 360 take 0.5 s.
struct Flight {
    Vec2 start;
    Vec2 target;
    float seconds;
};

TEST_F(BulletTest, CoversOneVisibleHeightASecondAndLeavesWhenItArrives) {
    for (const Flight& flight :
         {Flight{{0, 0}, {720, 0}, 1.0f}, Flight{{100, 360}, {100, 720}, 0.5f}}) {
        SCOPED_TRACE(flight.seconds);
        Bullet* bullet = shoot(8, 0, flight.start, flight.target);
        // Arrival takes the bullet off the battlefield, which could free it before the checks
        // below.
        bullet->retain();
        EXPECT_EQ(bullet->getPosition(), flight.start);
        // Stops two frames short of the arrival. The three frames after that end one frame past
        // it, so rounding in the frame times cannot decide the result.
        step(flight.seconds - 2.0f / 60);
        EXPECT_FALSE(bullet->getDead());
        EXPECT_NE(bullet->getPosition(), flight.target);
        step(3.0f / 60);
        EXPECT_TRUE(bullet->getDead());
        EXPECT_EQ(bullet->getPosition(), flight.target);
        EXPECT_EQ(bullet->getParent(), nullptr);
        bullet->release();
    }
}

struct Heading {
    int kind;
    Vec2 direction;
    float rotation;
};

// Positive angles turn clockwise, so straight up is -90. The angle of the flight and the offset of
// the picture add up: kind 7 flying up and right gives -45 - 20 = -65, kind 1 flying right gives 0
// - 90 = -90.
TEST_F(BulletTest, PointsAlongItsFlightWithEachPicturesOwnOffset) {
    const Heading headings[] = {
        {8, {0, 100}, -90.0f},    // straight up
        {8, {0, -100}, 90.0f},    // straight down
        {8, {-100, 0}, 180.0f},   // back to the left
        {7, {100, 100}, -65.0f},  // the soldier's arrow picture leans 20 degrees
        {1, {100, 0}, -90.0f},    // the chariot shots point up
    };
    const Vec2 start(400, 300);
    for (const Heading& heading : headings) {
        SCOPED_TRACE(heading.kind);
        engine::Sprite* picture =
            pictureOf(shoot(heading.kind, 1, start, start + heading.direction));
        EXPECT_NEAR(picture->getRotation(), heading.rotation, 1e-3);
    }
    engine::Sprite* towerArrow = pictureOf(shoot(8, 0, start, start + Vec2(0, 100)));
    EXPECT_EQ(towerArrow->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(towerArrow->getScale(), 0.8f);
}

TEST_F(BulletTest, AShotWithoutLengthHasNoDirectionAndEndsNextFrame) {
    Bullet* bullet = shoot(8, 0, Vec2(300, 300), Vec2(300, 300));
    bullet->retain();
    // With the start equal to the target there is no angle to take, and the picture stays at 0.
    EXPECT_FLOAT_EQ(pictureOf(bullet)->getRotation(), 0.0f);
    stepFrames(1);
    EXPECT_TRUE(bullet->getDead());
    EXPECT_EQ(bullet->getParent(), nullptr);
    bullet->release();
}

TEST_F(BulletTest, OffersTheShootersValues) {
    const engine::VariantMap archer = {
        {"baojilv", 10}, {"baojidamage", 1.5f}, {"type", 3}, {"helper", true}};
    Bullet* shot = shoot(2, 1, Vec2(), Vec2(100, 0), archer, 57);
    EXPECT_FLOAT_EQ(shot->getDamage(), 57.0f);
    EXPECT_EQ(shot->getBaoJiLv(), 10);
    EXPECT_FLOAT_EQ(shot->getBaoJiDamage(), 1.5f);
    EXPECT_EQ(shot->getSoldierType(), 3);
    EXPECT_TRUE(shot->getHelper());

    Bullet* arrow = shoot(8, 0, Vec2(), Vec2(100, 0));
    EXPECT_EQ(arrow->getBaoJiLv(), 0);
    EXPECT_FLOAT_EQ(arrow->getBaoJiDamage(), 0.0f);
    EXPECT_EQ(arrow->getSoldierType(), 0);
    EXPECT_FALSE(arrow->getHelper());
    EXPECT_FALSE(arrow->getDead());
    arrow->setDead();
    EXPECT_TRUE(arrow->getDead());
}

struct Picture {
    int kind;
    int quality;
    const char* file;
    bool glows;
};

TEST_F(BulletTest, ShowsThePictureOfItsKindAndQuality) {
    // For kind 1 the number in the name climbs from 36 at quality 1 to 40 at quality 5. Kind 3
    // shows the limits: quality 0 lands on 36 and quality 9 on 40.
    const Picture pictures[] = {
        {1, 1, "pd/bullet_girl_3_level_36.png", true},
        {1, 5, "pd/bullet_girl_3_level_40.png", true},
        {4, 3, "pd/bullet_girl_2_level_19.png", true},
        {5, 1, "pd/bullet_girl_2_level_29.png", true},  // named without its folder
        {6, 2, "pd/bullet_girl_2_level_37.png", true},
        {7, 0, "pd/arrow.png", false},
        {8, 0, "pd/jian.png", false},
        // Outside the table: the nearest quality, an unknown kind as an arrow.
        {3, 0, "pd/bullet_girl_1_level_36.png", true},
        {3, 9, "pd/bullet_girl_1_level_40.png", true},
        {0, 1, "pd/arrow.png", false},
        {12, 1, "pd/arrow.png", false},
    };
    for (const Picture& expected : pictures) {
        SCOPED_TRACE(std::to_string(expected.kind) + "/" + std::to_string(expected.quality));
        Bullet* bullet = shoot(expected.kind, expected.quality, Vec2(), Vec2(100, 0));
        ASSERT_NE(pictureOf(bullet)->getTexture(), nullptr);
        EXPECT_EQ(fileOf(pictureOf(bullet)), expected.file);
        engine::ParticleSystem* glow = glowOf(bullet);
        EXPECT_EQ(glow != nullptr, expected.glows);
        if (glow) {
            EXPECT_GT(glow->getTotalParticles(), 0);
            EXPECT_FLOAT_EQ(glow->getRotation(), 90.0f);
            EXPECT_FLOAT_EQ(glow->getScale(), 1.6f);
        }
    }
}

// The box is the unscaled, unrotated picture centred on the bullet. The 48 x 48 shot at (200, 300)
// starts at 200 - 24 = 176 and 300 - 24 = 276, although the bullet is scaled to 0.5.
TEST_F(BulletTest, ItsBoxIsThePicturesFullSizeWhateverTheScaleAndRotation) {
    Bullet* shot = shoot(2, 1, Vec2(200, 300), Vec2(900, 1000));
    EXPECT_FLOAT_EQ(shot->getScale(), 0.5f);
    EXPECT_EQ(shot->getRect(), engine::Rect(176, 276, 48, 48));

    Bullet* arrow = shoot(8, 0, Vec2(200, 300), Vec2(200, 900));
    EXPECT_EQ(arrow->getRect(), engine::Rect(168, 290, 64, 20));
    step(0.5f);
    // Half a second of flight lifts the box by 360, from 290 to 650. It stays 64 wide although the
    // arrow points up.
    EXPECT_EQ(arrow->getRect(), engine::Rect(168, 650, 64, 20));
}

}  // namespace
