/*
 * Checks the size, texture and bounding box of sprites made from pictures that the fixture saves
 * to a scratch directory. Names are looked up under that directory through FileUtils, and the
 * textures come from the shared TextureCache, so sprites of one file share one texture. Nothing is
 * drawn: the checks read the sprites' properties.
 */
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/ScratchDir.h"

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Texture;
using engine::TextureCache;
using engine::Vec2;

namespace {

class Sprites : public engine_test::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir);
        picture("icon.png", 320, 240);
        picture("small.png", 20, 10);
    }
    void TearDown() override {
        // The harness is taken down while FileUtils still exists. Dropping FileUtils afterwards
        // keeps the scratch root from reaching later tests.
        HeadlessTest::TearDown();
        engine::FileUtils::destroyInstance();
    }

    // Saves a picture without painting it, because the tests look only at its width and height.
    void picture(const std::string& name, int width, int height) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_EQ(IMG_SavePNG(surface, (dir + "/" + name).c_str()), 0);
        SDL_FreeSurface(surface);
    }

    engine_test::ScratchDir scratch;
    const std::string dir = scratch.path();
};

TEST_F(Sprites, ContentSizeFollowsTheTextureOrTheRectangle) {
    Sprite* whole = Sprite::create("icon.png");
    EXPECT_EQ(whole->getContentSize(), Size(320, 240));
    EXPECT_EQ(whole->getTextureRect(), Rect(0, 0, 320, 240));
    EXPECT_EQ(whole->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // The cut the generals' portraits use.
    Sprite* cut = Sprite::create("icon.png", Rect(100, 110, 120, 120));
    EXPECT_EQ(cut->getContentSize(), Size(120, 120));
    // A sprite cut from a picture uses the whole cached texture; only its rectangle and content
    // size differ.
    EXPECT_EQ(cut->getTexture(), whole->getTexture());

    Texture* texture = TextureCache::getInstance()->addImage("small.png");
    EXPECT_EQ(Sprite::createWithTexture(texture)->getContentSize(), Size(20, 10));
    EXPECT_EQ(Sprite::createWithTexture(texture, Rect(0, 0, 5, 5))->getContentSize(), Size(5, 5));

    // Swapping the texture resizes the sprite; clearing it empties it.
    whole->setTexture("small.png");
    EXPECT_EQ(whole->getTexture(), texture);
    EXPECT_EQ(whole->getContentSize(), Size(20, 10));
    // The cast picks the overload that takes a texture, not the one that takes a file name.
    whole->setTexture(static_cast<Texture*>(nullptr));
    EXPECT_EQ(whole->getContentSize(), Size());
}

TEST_F(Sprites, HitBoxesComeFromThePictureSize) {
    Sprite* sprite = Sprite::create("icon.png");
    sprite->setPosition(Vec2(400, 300));
    sprite->setScale(0.5f);
    scene()->addChild(sprite);
    // 320 by 240 at half scale is 160 by 120. The anchor is the middle, so the box starts at 400 -
    // 80 = 320 and 300 - 60 = 240.
    EXPECT_EQ(sprite->getBoundingBox(), Rect(320, 240, 160, 120));
}

TEST_F(Sprites, AMissingPictureGivesAnEmptySpriteAndOneLogLine) {
    ::testing::internal::CaptureStderr();
    Sprite* sprite = Sprite::create("nowhere.png");
    const std::string log = ::testing::internal::GetCapturedStderr();
    // A failed load still returns a sprite, with no texture and zero size, so a null check on the
    // sprite does not detect it.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    EXPECT_NE(log.find("nowhere.png"), std::string::npos) << log;
}

TEST_F(Sprites, FlipsMirrorThePictureOnly) {
    Sprite* sprite = Sprite::create("small.png");
    sprite->setFlippedX(true);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_FALSE(sprite->isFlippedY());
    sprite->setFlippedY(true);
    EXPECT_TRUE(sprite->isFlippedY());
    // Flipping is kept apart from scaling: the scale stays 1 and does not turn to -1, so code that
    // reads or sets the scale is not affected by a flip.
    EXPECT_EQ(sprite->getScaleX(), 1.0f);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
}

TEST_F(Sprites, ASpriteKeepsItsTextureAfterTheCacheIsGone) {
    Sprite* sprite = Sprite::create("icon.png");
    // The test's own reference keeps the sprite alive until the release below, since it is never
    // added to a scene.
    sprite->retain();
    TextureCache::destroyInstance();
    // The sprite holds on to its texture itself, so the texture outlives the cache that loaded it.
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 320);
    sprite->release();
}

}  // namespace
