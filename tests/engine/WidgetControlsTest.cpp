/*
 * Exercises the slider, check box, loading bar, text, panel and text field widgets with simulated
 * touches, keyboard input and a recording renderer. Small pictures of known size are written
 * first, so that expected percentages and drawn spans follow from simple arithmetic. Widget
 * callbacks append to a shared log, which the tests compare as a sequence. The text field tests
 * add a background under the field to observe who sees a touch and when the keyboard is given up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PictureFiles.h"
#include "SceneProbe.h"
#include "engine/event/TouchInput.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/platform/Texture.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"
#include "support/Harness.h"

using engine::IMEDispatcher;
using engine::Ref;
using engine::Size;
using engine::TextField;
using engine::Vec2;
using engine::Widget;

namespace {

// The picture sizes in SetUp feed the numbers in the tests: the 200-wide bar makes one percent two
// units, and the 120-wide strip holds twelve cells of 10.
class Controls : public engine_test::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Lets the widgets find the pictures by bare names such as "bar.png".
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(pictures.path());
        pictures.add("bar.png", 200, 20);
        pictures.add("ball.png", 30, 30);
        pictures.add("box.png", 40, 40);
        pictures.add("digits.png", 120, 20);
        input = new engine::TouchInput(engine::Director::getInstance()->getEventDispatcher());
    }
    void TearDown() override {
        delete input;
        HeadlessTest::TearDown();
        // The file utilities still point at this test's pictures, so the instance is dropped and
        // the next test starts with a new one.
        engine::FileUtils::destroyInstance();
    }

    // Gives the left and right x of each draw. It also leaves the draw calls in the renderer, so
    // getDrawCalls() must be read after it.
    std::vector<std::pair<float, float>> drawnSpans() {
        return engine_test::drawnSpans(renderer, scene());
    }

    engine_test::PictureFiles pictures;
    engine::TouchInput* input = nullptr;
    engine::HeadlessRenderer renderer;
    std::vector<std::string> log;
};

TEST_F(Controls, ASliderFollowsTheFingerAndReportsEachChange) {
    engine::Slider* slider = engine::Slider::create();
    slider->loadBarTexture("bar.png");
    slider->loadSlidBallTextures("ball.png", "", "");
    // With the anchor in the corner the bar covers x 100 to 300, so a finger at x 150 gives (150 -
    // 100) / 200 = 25 percent and one at 250 gives 75.
    slider->setAnchorPoint(Vec2());
    slider->setPosition(Vec2(100, 100));
    scene()->addChild(slider);
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));
    slider->addEventListener([&](Ref*, engine::Slider::EventType) {
        log.push_back("percent " + std::to_string(slider->getPercent()));
    });
    slider->addTouchEventListener([&](Ref*, Widget::TouchEventType type) {
        log.push_back("touch " + std::to_string(static_cast<int>(type)));
    });

    input->began(1, Vec2(150, 110));
    input->moved(1, Vec2(250, 110));
    // Far off the bar the slider keeps the touch and stops at its end.
    input->moved(1, Vec2(900, 500));
    input->ended(1, Vec2(900, 500));
    // Moves show up only as percent entries. The release adds no percent, since the value was
    // already 100.
    EXPECT_EQ(log, (std::vector<std::string>{"touch 0", "percent 25", "percent 75", "percent 100",
                                             "touch 2"}));

    // Values set from code are limited as well: -3 becomes 0.
    slider->setPercent(-3);
    EXPECT_EQ(slider->getPercent(), 0);
}

TEST_F(Controls, ACheckBoxTogglesOnEachTap) {
    engine::CheckBox* box = engine::CheckBox::create("box.png", "box.png");
    box->setPosition(Vec2(100, 100));
    scene()->addChild(box);
    box->addEventListener([&](Ref*, engine::CheckBox::EventType type) {
        log.push_back(type == engine::CheckBox::EventType::SELECTED ? "selected" : "unselected");
    });
    for (int i = 0; i < 2; ++i) {
        input->began(1, Vec2(100, 100));
        input->ended(1, Vec2(100, 100));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"selected", "unselected"}));
    // Selecting from code changes the state without calling the listener, so the log keeps its two
    // entries.
    box->setSelected(true);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Controls, ALoadingBarShowsItsPercentFromEitherSide) {
    engine::LoadingBar* bar = engine::LoadingBar::create("bar.png", 40);
    bar->setAnchorPoint(Vec2());
    scene()->addChild(bar);
    // 40 percent of the 200-wide picture is 80, measured from the left edge.
    EXPECT_EQ(drawnSpans(), (std::vector<std::pair<float, float>>{{0, 80}}));
    bar->setDirection(engine::LoadingBar::Direction::RIGHT);
    // Filling from the right keeps the same 80 but ends at 200, so it starts at 120.
    EXPECT_EQ(drawnSpans(), (std::vector<std::pair<float, float>>{{120, 200}}));
    // Stretched over a wider box, the fill stretches with it.
    bar->ignoreContentAdaptWithSize(false);
    // This size holds only because adapting to the picture was switched off just before.
    bar->setContentSize(Size(400, 20));
    bar->setPercent(150);
    EXPECT_EQ(bar->getPercent(), 100);
    // The 150 was cut to 100, and a full bar covers the whole 400 from either direction.
    EXPECT_EQ(drawnSpans(), (std::vector<std::pair<float, float>>{{0, 400}}));
}

TEST_F(Controls, ATextAtlasDrawsOneCellPerKnownCharacter) {
    // Cells of 10 x 20 for "./0123456789".
    engine::TextAtlas* atlas = engine::TextAtlas::create(".1x2", "digits.png", 10, 20, ".");
    atlas->setAnchorPoint(Vec2());
    scene()->addChild(atlas);
    EXPECT_EQ(atlas->getContentSize(), Size(40, 20));
    // The unknown "x" draws nothing but keeps its slot, which leaves the gap from 20 to 30 and a
    // total width of four cells.
    EXPECT_EQ(drawnSpans(), (std::vector<std::pair<float, float>>{{0, 10}, {10, 20}, {30, 40}}));
    ASSERT_EQ(renderer.getDrawCalls().size(), 3u);
    // "1" is the fourth cell.
    EXPECT_FLOAT_EQ(renderer.getDrawCalls()[1].corners[0].texCoord.x, 30.0f / 120.0f);
}

TEST_F(Controls, ATextMeasuresItselfUnlessGivenAnArea) {
    engine::Text* text = engine::Text::create("金币 9999", "Aril", 30);
    // Counts characters, not UTF-8 bytes: two Chinese characters, a space and four digits.
    EXPECT_EQ(text->getStringLength(), 7u);
    const Size natural = text->getContentSize();
    EXPECT_GT(natural.width, 0);
    text->setString("金币 99999999");
    EXPECT_GT(text->getContentSize().width, natural.width);
    text->setTextAreaSize(Size(276, 69));
    // Once an area is set, the size no longer follows the string, whether it is long or a single
    // letter.
    EXPECT_EQ(text->getContentSize(), Size(276, 69));
    text->setString("x");
    EXPECT_EQ(text->getContentSize(), Size(276, 69));
}

TEST_F(Controls, APanelDrawsItsBackgroundTintedAndClipsWhatItHolds) {
    engine::Layout* outer = engine::Layout::create();
    // Opacity passes down to the panel, whose own opaque background therefore ends up with alpha
    // 128.
    outer->setOpacity(128);
    scene()->addChild(outer);
    engine::Layout* panel = engine::Layout::create();
    panel->setContentSize(Size(100, 50));
    panel->setPosition(Vec2(10, 20));
    panel->setBackGroundColor(engine::Color3B(200, 100, 0));
    panel->setBackGroundColorOpacity(255);
    panel->setClippingEnabled(true);
    panel->addChild(engine::LoadingBar::create("bar.png", 100));
    outer->addChild(panel);

    // The bar is centred on the panel's corner at x 10, so its 200 units run from -90 to 110.
    // Spans are reported unclipped; the cut to the panel shows only in the scissor rectangle.
    EXPECT_EQ(drawnSpans(), (std::vector<std::pair<float, float>>{{10, 110}, {-90, 110}}));
    const auto& background = renderer.getDrawCalls()[0];
    EXPECT_EQ(background.texture, nullptr);
    EXPECT_EQ(background.corners[0].color, engine::Color4B(200, 100, 0, 128));
    for (const auto& call : renderer.getDrawCalls()) {
        EXPECT_TRUE(call.scissored);
        EXPECT_EQ(call.scissor, engine::Rect(10, 20, 100, 50));
    }
}

// A text field of 200 x 40 at (100, 100), under a background panel that logs whether the
// field had the keyboard when a touch began on it.
class TextFields : public Controls {
  protected:
    // The background listener reads the field member when a touch arrives, so it may be installed
    // before the field exists.
    void SetUp() override {
        Controls::SetUp();
        background = engine::Layout::create();
        background->setContentSize(Size(1000, 800));
        background->setTouchEnabled(true);
        background->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::BEGAN) {
                log.push_back(std::string("background, keyboard ") +
                              (field->isAttachedWithIME() ? "up" : "down"));
            }
        });
        scene()->addChild(background);
        field = TextField::create("code", "", 20);
        field->ignoreContentAdaptWithSize(false);
        field->setContentSize(Size(200, 40));
        field->setPosition(Vec2(100, 100));
        field->addEventListener([this](Ref*, TextField::EventType type) {
            // Indexed by the event's numeric value, so the order must match the enumerators of
            // TextField::EventType.
            static const char* const names[] = {"attach", "detach", "insert", "delete"};
            log.push_back(std::string(names[static_cast<int>(type)]) + " " + field->getString());
        });
        // With z 1 over the background's 0 the field is offered a touch first.
        scene()->addChild(field, 1);
    }

    void tap(const Vec2& at) {
        input->began(1, at);
        input->ended(1, at);
    }

    engine::Layout* background = nullptr;
    TextField* field = nullptr;
};

TEST_F(TextFields, ATapAttachesTheKeyboardAndTypingEditsTheText) {
    tap(Vec2(100, 100));
    EXPECT_EQ(IMEDispatcher::getInstance()->getAttachedDelegate(), field);
    IMEDispatcher* ime = IMEDispatcher::getInstance();
    ime->dispatchInsertText("ab");
    ime->dispatchInsertText("兑换");
    // Removes a whole character, not a single byte of its UTF-8 form.
    ime->dispatchDeleteBackward();
    // A line break is not inserted; it closes the input and detaches the field.
    ime->dispatchInsertText("\n");
    EXPECT_EQ(ime->getAttachedDelegate(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"attach ", "insert ab", "insert ab兑换", "delete ab兑",
                                             "detach ab兑"}));
    // Typing without the keyboard goes nowhere.
    ime->dispatchInsertText("c");
    EXPECT_EQ(field->getString(), "ab兑");
}

TEST_F(TextFields, TheMaximumLengthCountsCharacters) {
    field->setMaxLengthEnabled(true);
    field->setMaxLength(3);
    field->attachWithIME();
    IMEDispatcher::getInstance()->dispatchInsertText("兑换码");
    IMEDispatcher::getInstance()->dispatchInsertText("x");
    EXPECT_EQ(field->getString(), "兑换码");
    field->setString("abcdef");
    EXPECT_EQ(field->getString(), "abc");
    // A full field reports no insertion.
    EXPECT_EQ(std::count(log.begin(), log.end(), "insert 兑换码"), 1);
    // Just the attach and the one insertion. Neither the rejected "x" nor setString(), which cuts
    // its text to three characters, is reported.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TextFields, ATouchEndingOutsideDetachesAfterTheWidgetsUnderItSawTheKeyboardUp) {
    tap(Vec2(100, 100));
    log.clear();
    tap(Vec2(600, 600));
    // The point lies off the field but on the background, which still finds the keyboard up
    // because the field detaches only afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"background, keyboard up", "detach "}));
    tap(Vec2(600, 600));
    EXPECT_EQ(log.back(), "background, keyboard down");
}

TEST_F(TextFields, LeavingTheSceneGivesTheKeyboardBack) {
    tap(Vec2(100, 100));
    // Removal has to detach the field, or the dispatcher would keep a delegate that is no longer
    // in the scene.
    field->removeFromParent();
    EXPECT_EQ(IMEDispatcher::getInstance()->getAttachedDelegate(), nullptr);
    EXPECT_EQ(log.back(), "detach ");
}

}  // namespace
