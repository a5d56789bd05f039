/*
 * Loads particle systems from property lists in a scratch directory and checks how they emit,
 * fade, end and cope with bad input. The setup writes a picture, a sound list and a damaged one;
 * each test then loads lists by name into the scene, lets time pass with step() and reads the
 * counts. The steps within a test add up, so every expected count depends on the total time so
 * far.
 */
#include <SDL_image.h>
#include <stdlib.h>

#include <fstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Texture.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "support/Harness.h"
#include "support/ScratchDir.h"

namespace {

using engine::ParticleSystem;

// 50 orange particles living 0.25 s (so 200 a second) for 0.5 s, rising with spread and
// fading out.
const char* const kSpark = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>50</integer>
  <key>duration</key><real>0.5</real>
  <key>particleLifespan</key><real>0.25</real>
  <key>angle</key><real>90</real><key>angleVariance</key><real>20</real>
  <key>speed</key><real>100</real>
  <key>startParticleSize</key><real>16</real><key>finishParticleSize</key><real>4</real>
  <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
  <key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0.5</real>
  <key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>0</real>
  <key>textureFileName</key><string>spark.png</string>
</dict></plist>
)";

class ParticleSystemTest : public engine_test::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The sides differ, so a width of 8 read back later cannot be the height by mistake.
        SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_RGBA32);
        IMG_SavePNG(dot, (dir_.path() + "/spark.png").c_str());
        SDL_FreeSurface(dot);
        std::ofstream(dir_.path() + "/spark.plist") << kSpark;
        // The text ends inside an open key, so it is not well-formed XML.
        std::ofstream(dir_.path() + "/broken.plist") << "<plist><dict><key>";
    }

    ParticleSystem* added(const std::string& name) {
        ParticleSystem* system = ParticleSystem::create(dir_.path() + "/" + name);
        scene()->addChild(system);
        return system;
    }

    engine_test::ScratchDir dir_;
};

TEST_F(ParticleSystemTest, ReadsTheListAndItsPictureBesideIt) {
    ParticleSystem* system = added("spark.plist");
    EXPECT_EQ(system->getTotalParticles(), 50);
    EXPECT_FLOAT_EQ(system->getDuration(), 0.5f);
    // 50 particles / 0.25 s of life = 200 a second.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 200.0f);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemTest, EmitsForItsDurationThenRunsOutAndMayRemoveItself) {
    ParticleSystem* kept = added("spark.plist");
    ParticleSystem* removed = added("spark.plist");
    removed->setAutoRemoveOnFinish(true);
    removed->retain();  // so its parent can still be read once it has removed itself

    step(0.1f);
    // 200 a second for 0.1 s gives 20, and none is old enough to have died yet.
    EXPECT_NEAR(kept->getParticleCount(), 20, 2);
    step(0.2f);
    // Capped by the total while older ones still live.
    EXPECT_LE(kept->getParticleCount(), 50);
    // By 0.3 s some 60 would have been emitted, but those older than 0.25 s are gone, which leaves
    // about 50.
    EXPECT_GE(kept->getParticleCount(), 45);

    engine::HeadlessRenderer renderer;
    renderer.beginFrame();
    scene()->visit(renderer, engine::AffineTransform::IDENTITY);
    // One call for each system, as both are still in the scene at 0.3 s.
    ASSERT_EQ(renderer.getDrawCalls().size(), 2u);
    const engine::Vertex& corner = renderer.getDrawCalls()[0].corners[0];
    // Green starts and ends at 0.5, so age does not change it: 0.5 * 255 = 127.5, rounded up.
    EXPECT_EQ(corner.color.g, 128);
    EXPECT_LT(corner.color.a, 255);  // fading out as it ages

    step(0.3f);
    // 0.6 s have passed, beyond the duration of 0.5 s.
    EXPECT_FALSE(kept->isActive());
    // Particles born just before 0.5 s live until about 0.75 s, so at 0.9 s none is left.
    step(0.3f);
    EXPECT_EQ(kept->getParticleCount(), 0);
    EXPECT_EQ(kept->getParent(), scene());
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    // Pairs with the retain above; the pointer must not be used after this.
    removed->release();
}

TEST_F(ParticleSystemTest, MissingOrBrokenListsGiveAnEmptySystem) {
    for (const char* name : {"missing.plist", "broken.plist"}) {
        ParticleSystem* system = added(name);
        ASSERT_NE(system, nullptr) << name;
        step(0.5f);
        EXPECT_EQ(system->getParticleCount(), 0) << name;
    }
}

TEST_F(ParticleSystemTest, LeavesTheGamesRandomSequenceAlone) {
    srand48(7);
    const long expected = lrand48();
    // The same seed restarts the sequence, so the next draw equals the expected one unless the
    // particle system has drawn from it in between.
    srand48(7);
    added("spark.plist");
    step(0.5f);
    EXPECT_EQ(lrand48(), expected);
}

}  // namespace
