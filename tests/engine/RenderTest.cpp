#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "support/WindowTest.h"

namespace {

using engine::Color4B;
using engine::Sprite;
using engine::Vec2;
using engine_test::kBlue;
using engine_test::kGreen;
using engine_test::kRed;
using engine_test::kWhite;
using engine_test::near;

class RenderTest : public engine_test::WindowTest {
  protected:
    Sprite* addSprite(engine::Texture* texture, const Vec2& position) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(position);
        scene()->addChild(sprite);
        return sprite;
    }
};

TEST_F(RenderTest, DrawsTintedTurnedHalfClearSpritesAndTextOverAColourLayer) {
    scene()->addChild(engine::LayerColor::create(kBlue));
    engine::Texture* white = solidTexture(64, 64, kWhite);

    addSprite(white, Vec2(300, 300))->setColor(engine::Color3B(255, 0, 0));
    Sprite* faded = addSprite(white, Vec2(600, 300));
    faded->setColor(engine::Color3B(0, 255, 0));
    faded->setOpacity(128);
    // A bar 200 wide and 20 high, turned upright.
    addSprite(solidTexture(200, 20, kWhite), Vec2(900, 300))->setRotation(90);
    // Red on the left half, green on the right, mirrored; and turned a quarter clockwise, so
    // the left half is on top.
    addSprite(solidTexture(64, 64, kRed, kGreen), Vec2(1200, 300))->setFlippedX(true);
    addSprite(solidTexture(64, 64, kRed, kGreen), Vec2(1200, 600))->setRotation(90);
    // A scaled, parented sprite: the parent's transform reaches it.
    engine::Node* parent = engine_test::HeadlessTest::addNode(scene(), "parent", Vec2(1500, 300));
    parent->setScale(2.0f);
    Sprite* child = Sprite::createWithTexture(white);
    child->setColor(engine::Color3B(255, 255, 0));
    parent->addChild(child);

    engine::Label* label = engine::Label::createWithSystemFont("战", "Aril", 120);
    label->setPosition(Vec2(300, 700));
    scene()->addChild(label);

    stepFrames(1);
    auto at = [this](float x, float y) { return renderer()->readPixelAt(Vec2(x, y)); };
    EXPECT_TRUE(near(at(300, 300), kRed));
    EXPECT_TRUE(near(at(340, 300), kBlue));  // past the sprite's edge
    EXPECT_TRUE(near(at(600, 300), Color4B(0, 128, 127, 255)));
    EXPECT_TRUE(near(at(900, 380), kWhite));  // upright: reaches 100 up
    EXPECT_TRUE(near(at(960, 300), kBlue));   // and only 10 to the side
    EXPECT_TRUE(near(at(1185, 300), kGreen));
    EXPECT_TRUE(near(at(1215, 300), kRed));
    EXPECT_TRUE(near(at(1200, 615), kRed));
    EXPECT_TRUE(near(at(1200, 585), kGreen));
    EXPECT_TRUE(near(at(1555, 300), Color4B(255, 255, 0, 255)));  // 64 wide, doubled
    EXPECT_TRUE(near(at(1575, 300), kBlue));
    EXPECT_TRUE(near(at(1, 959), kBlue));  // the design area fills the frame

    // The glyph's strokes are white somewhere inside the label's box, and only there.
    const engine::Rect box = label->getBoundingBox();
    int inked = 0;
    for (float x = box.getMinX(); x < box.getMaxX(); x += 4) {
        for (float y = box.getMinY(); y < box.getMaxY(); y += 4) {
            inked += near(at(x, y), kWhite, 60) ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 20);
    EXPECT_TRUE(near(at(box.getMaxX() + 10, box.getMidY()), kBlue));
}

TEST_F(RenderTest, HiddenNodesAndTheirChildrenAreNotDrawn) {
    scene()->addChild(engine::LayerColor::create(kBlue));
    engine::Node* hidden = engine_test::HeadlessTest::addNode(scene(), "hidden");
    hidden->setVisible(false);
    Sprite* sprite = Sprite::createWithTexture(solidTexture(64, 64, kRed));
    sprite->setPosition(Vec2(300, 300));
    hidden->addChild(sprite);
    EXPECT_TRUE(near(drawnAt(Vec2(300, 300)), kBlue));
    hidden->setVisible(true);
    EXPECT_TRUE(near(drawnAt(Vec2(300, 300)), kRed));
}

}  // namespace
