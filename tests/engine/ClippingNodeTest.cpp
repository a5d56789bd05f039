/*
 * Renders clipped content in a window and reads pixels back, then checks the hit test answer
 * without drawing. addMask puts a blue layer in the scene and over it a dark veil cut by a
 * stencil; a pixel's colour then tells whether the veil was drawn there. A frame has to be stepped
 * between building the scene and reading pixels.
 */
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "support/WindowTest.h"

namespace {

using engine::ClippingNode;
using engine::Color4B;
using engine::Sprite;
using engine::Vec2;
using engine_test::kBlue;
using engine_test::kWhite;
using engine_test::near;

// Alpha 150 lets 105/255 of the colour below through, so a full blue ends near 105, close enough
// to kVeiled for near().
const Color4B kVeil(0, 0, 0, 150);
const Color4B kClear(255, 255, 255, 0);
// The veil over the blue background.
const Color4B kVeiled(0, 0, 104, 255);

class ClippingNodeTest : public engine_test::WindowTest {
  protected:
    // A guide mask: a veil clipped by a 200 x 200 stencil at (500, 500) whose left half is
    // transparent.
    ClippingNode* addMask(bool inverted, float threshold) {
        scene()->addChild(engine::LayerColor::create(kBlue));
        // Centred on (500, 500), it covers x 400 to 600: transparent up to 500, opaque from there.
        Sprite* hole = Sprite::createWithTexture(solidTexture(200, 200, kClear, kWhite));
        hole->setPosition(Vec2(500, 500));
        ClippingNode* clipping = ClippingNode::create(hole);
        clipping->setInverted(inverted);
        clipping->setAlphaThreshold(threshold);
        clipping->addChild(engine::LayerColor::create(kVeil));
        scene()->addChild(clipping);
        return clipping;
    }
};

TEST_F(ClippingNodeTest, StencilCutsTheContentByAlphaThreshold) {
    struct Case {
        bool inverted;
        float threshold;
        Color4B clearHalf, opaqueHalf, outside;
    };
    const Case cases[] = {
        // The guide's form: the veil everywhere but the stencil's opaque part.
        {true, 0.5f, kVeiled, kBlue, kVeiled},
        {true, 0.0f, kVeiled, kBlue, kVeiled},
        // No alpha test: the stencil's whole rectangle cuts.
        {true, 1.0f, kBlue, kBlue, kVeiled},
        {false, 0.5f, kBlue, kVeiled, kBlue},
        {false, 1.0f, kVeiled, kVeiled, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "inverted " << c.inverted << " threshold " << c.threshold);
        // Without this the veils of earlier cases would stack up and darken the pixels.
        scene()->removeAllChildren();
        addMask(c.inverted, c.threshold);
        stepFrames(1);
        // x = 450 lies in the transparent half, 550 in the opaque one and 800 outside the stencil.
        EXPECT_TRUE(near(renderer()->readPixelAt(Vec2(450, 500)), c.clearHalf));
        EXPECT_TRUE(near(renderer()->readPixelAt(Vec2(550, 500)), c.opaqueHalf));
        EXPECT_TRUE(near(renderer()->readPixelAt(Vec2(800, 500)), c.outside));
    }
}

TEST_F(ClippingNodeTest, NestedClippingAndAMovedClippingNodeKeepTheirStencils) {
    ClippingNode* outer = addMask(true, 0.5f);
    outer->setPosition(Vec2(100, 0));  // the stencil moves with the node
    Sprite* square = Sprite::createWithTexture(solidTexture(100, 100, kWhite));
    square->setPosition(Vec2(1200, 500));
    ClippingNode* inner = ClippingNode::create(square);
    inner->addChild(engine::LayerColor::create(engine_test::kRed));
    outer->addChild(inner);

    // The hole has moved to x 500 to 700, so 650 is now in its opaque half and 550 in the
    // transparent one. The inner square ends up centred on (1300, 500), reaching from x 1250 to
    // 1350; at (1400, 700) the red is cut off and the outer veil remains.
    stepFrames(1);
    EXPECT_TRUE(near(renderer()->readPixelAt(Vec2(650, 500)), kBlue));
    EXPECT_TRUE(near(renderer()->readPixelAt(Vec2(550, 500)), kVeiled));
    EXPECT_TRUE(near(renderer()->readPixelAt(Vec2(1300, 500)), engine_test::kRed));
    EXPECT_TRUE(near(renderer()->readPixelAt(Vec2(1400, 700)), kVeiled));
}

TEST_F(ClippingNodeTest, VisibilityForHitTestsFollowsTheStencilBoxes) {
    engine::Node* stencil = engine::Node::create();
    Sprite* hole = Sprite::createWithTexture(solidTexture(100, 50, kWhite));
    hole->setPosition(Vec2(300, 300));
    stencil->addChild(hole);
    ClippingNode* clipping = ClippingNode::create(stencil);
    clipping->setPosition(Vec2(100, 100));
    scene()->addChild(clipping);

    struct Case {
        Vec2 point;
        bool inside;
    };
    // The hole's box is centred on (300, 300) + (100, 100) and is 100 x 50, so it spans x 350 to
    // 450 and y 375 to 425; (449, 424) is just inside.
    const Case cases[] = {
        {Vec2(400, 400), true},  {Vec2(449, 424), true}, {Vec2(455, 400), false},
        {Vec2(400, 430), false}, {Vec2(0, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clipping->isVisibleAt(c.point), c.inside) << c.point.x << ", " << c.point.y;
        clipping->setInverted(true);
        EXPECT_EQ(clipping->isVisibleAt(c.point), !c.inside) << c.point.x << ", " << c.point.y;
        clipping->setInverted(false);
    }
    hole->setVisible(false);
    EXPECT_FALSE(clipping->isVisibleAt(Vec2(400, 400)));
    // With no stencil set there is nothing to cut by, so the point counts as visible.
    EXPECT_TRUE(ClippingNode::create()->isVisibleAt(Vec2(400, 400)));
}

}  // namespace
