/*
 * Checks how Label measures, wraps and draws text, without a window. Fonts come from FontCache and
 * are real ones, so the tests compare sizes with loose bounds or with each other and not with
 * exact glyph widths. Drawing goes to a HeadlessRenderer, which records the draw calls for the
 * test to inspect.
 */
#include <SDL_ttf.h>

#include "engine/platform/Texture.h"
#include "engine/render/FontCache.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Label.h"
#include "support/Harness.h"

namespace {

using engine::Label;
using engine::Size;

class LabelTest : public engine_test::HeadlessTest {};

TEST_F(LabelTest, GameAndSystemFontNamesGetTheCjkFont) {
    for (const char* name : {"Aril", "", "Arial", "missing.ttf"}) {
        TTF_Font* font = engine::FontCache::getInstance()->getFont(name, 30);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x6218)) << name;  // 战
        // Comparing pointers shows that these names share one font object at this size, the same
        // as the empty name gets.
        EXPECT_EQ(font, engine::FontCache::getInstance()->getFont("", 30)) << name;
    }
}

TEST_F(LabelTest, MeasuresTextHeadless) {
    Label* label = Label::createWithSystemFont("移动失败", "Aril", 30);
    const Size one = label->getContentSize();
    // The text has four characters, so this asks for more than 20 each, a loose bound below the
    // font size of 30.
    EXPECT_GT(one.width, 4 * 20.0f);
    EXPECT_GE(one.height, 30.0f);
    EXPECT_LT(one.height, 60.0f);

    label->setString("移动失败移动失败");
    EXPECT_NEAR(label->getContentSize().width, 2 * one.width, 2.0f);
    EXPECT_EQ(label->getContentSize().height, one.height);

    label->setFontSize(60);
    // The font size doubles, so the height should nearly double; 1.8 leaves room for rounded font
    // metrics.
    EXPECT_GT(label->getContentSize().height, 1.8f * one.height);

    label->setString("");
    // Without text the size is zero in both directions, not one empty line high.
    EXPECT_EQ(label->getContentSize(), Size());
}

TEST_F(LabelTest, BreaksLinesAndKeepsSetDimensions) {
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    // Width 0 means no wrapping, and a break at the end opens a second, empty line. At size 30 a
    // width of 90 holds three of the Chinese characters, so ten of them take 3 + 3 + 3 + 1, four
    // lines.
    const Case cases[] = {
        {"one line", 0, 1},
        {"two\nlines", 0, 2},
        {"ends with a break\n", 0, 2},
        {"word wrapped text that is long", 120, 4},  // word / wrapped / text that / is long
        {"一二三四五六七八九十", 90, 4},             // no spaces: breaks between characters
        {"W", 1, 1},                                 // wider than the box: still one glyph per line
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithSystemFont(c.text, "Aril", 30, Size(c.width, 0));
        EXPECT_EQ(label->getStringNumLines(), c.lines) << c.text;
        // A set width is reported as it is, however short the lines turn out; at width 0 the label
        // is as wide as its text, which is not checked here.
        if (c.width > 0) {
            EXPECT_EQ(label->getContentSize().width, c.width) << c.text;
        }
    }

    Label* boxed =
        Label::createWithSystemFont("a", "Aril", 30, Size(200, 80), engine::TextHAlignment::CENTER);
    EXPECT_EQ(boxed->getContentSize(), Size(200, 80));
    // Zero dimensions lift the fixed box, so the label shrinks from 200 to the width of its single
    // letter.
    boxed->setDimensions(0, 0);
    EXPECT_LT(boxed->getContentSize().width, 40.0f);
}

TEST_F(LabelTest, DrawsItsTextTintedByColourAndOpacity) {
    Label* label = Label::createWithSystemFont("金币", "Aril", 50);
    label->setTextColor(engine::Color4B(255, 237, 139, 255));
    label->setOpacity(128);
    scene()->addChild(label);

    engine::HeadlessRenderer renderer;
    renderer.beginFrame();
    scene()->visit(renderer, engine::AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.getDrawCalls().size(), 1u);
    const auto& call = renderer.getDrawCalls()[0];
    ASSERT_NE(call.texture, nullptr);
    EXPECT_EQ(call.texture->getContentSize(), label->getContentSize());
    // Red, green and blue come from the text colour, while the alpha comes from the node's
    // opacity: 255 at opacity 128 gives 128.
    EXPECT_EQ(call.corners[0].color, engine::Color4B(255, 237, 139, 128));
}

}  // namespace
