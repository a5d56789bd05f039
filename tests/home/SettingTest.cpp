/*
 * Works the settings screen's two volume sliders by touch and compares the slider, its caption,
 * the stored user value and the audio engine's volume. A table of channels lets one case run for
 * both music and effects. During a drag the heard volume and the caption follow the finger, while
 * the stored value changes only once the touch ends or is cancelled. Cases that need given volumes
 * store them before open(), so the screen starts from them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/UIHelpers.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/platform/Audio.h"
#include "engine/platform/AudioSilent.h"
#include "engine/platform/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "home/Setting.h"
#include "support/ScreenTest.h"

using engine::Node;
using engine::Vec2;

namespace {

// One volume: its slider and text, where it is stored, and the audio engine's side of it.
struct Channel {
    const char* slider;
    const char* text;
    // A whole percentage, while `heard` is a fraction: 65 stored goes with 0.65 heard.
    std::function<int()> stored;
    std::function<void(int)> store;
    std::function<float()> heard;
};

// The order matters: cases take index 0 as music and index 1 as effects. The lambdas fetch the
// singletons when called, so this table, which outlives each case, holds no pointer to them.
const Channel kChannels[] = {
    {"Slider_1", "yinyuedaxiao", [] { return data::User::getInstance()->getBGM(); },
     [](int v) { data::User::getInstance()->setBGM(v); },
     [] { return engine::Audio::getInstance()->getBackgroundMusicVolume(); }},
    {"Slider_2", "yinxiaodaxiao", [] { return data::User::getInstance()->getSE(); },
     [](int v) { data::User::getInstance()->setSE(v); },
     [] { return engine::Audio::getInstance()->getEffectsVolume(); }},
};

// The settings over a stand-in for the home layer, once slid in.
class SettingTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        home = engine::Layer::create();
        scene()->addChild(home);
    }

    Setting* open() {
        setting = Setting::create();
        EXPECT_NE(setting, nullptr);
        // The name given here is the one the closing case looks up on `home` to see whether the
        // screen has gone.
        home->addChild(setting, 1, "Setting");
        // Lets the slide-in finish; along() and worldCentre() convert from where the nodes are
        // now, so touch points taken earlier would miss.
        step(0.5f);
        return setting;
    }
    engine::Slider* slider(const Channel& channel) const {
        return seekChildByNameWithRetType<engine::Slider>(setting, channel.slider);
    }
    std::string shown(const Channel& channel) const {
        return seekChildByNameWithRetType<engine::Text>(setting, channel.text)->getString();
    }
    // The world point at `percent` along a slider's bar.
    static Vec2 along(engine::Slider* slider, int percent) {
        const engine::Size size = slider->getContentSize();
        // A bar 400 wide and 20 high gives (260, 10) for 65 percent, before the conversion to
        // world space.
        return slider->convertToWorldSpace(Vec2(size.width * percent / 100.0f, size.height / 2));
    }
    int requests(const std::string& operation, const std::string& file) {
        int count = 0;
        for (const auto& request : audio()->requests()) {
            // Both the operation and the file must match, so a request to play another track does
            // not count.
            count += request.operation == operation && request.file == file;
        }
        return count;
    }

    engine::Layer* home = nullptr;
    Setting* setting = nullptr;
};

TEST_F(SettingTest, ShowsTheStoredVolumes) {
    data::User::getInstance()->setBGM(30);
    data::User::getInstance()->setSE(0);
    open();
    ASSERT_NE(seekChildByName(setting, "Setting"), nullptr);
    EXPECT_EQ(slider(kChannels[0])->getPercent(), 30);
    EXPECT_EQ(shown(kChannels[0]), "30%");
    EXPECT_EQ(slider(kChannels[1])->getPercent(), 0);
    EXPECT_EQ(shown(kChannels[1]), "0%");
}

TEST_F(SettingTest, ADragIsHeardAtOnceAndStoredWhenTheFingerLifts) {
    open();
    for (const Channel& channel : kChannels) {
        SCOPED_TRACE(channel.slider);
        engine::Slider* bar = slider(channel);
        // Kept so that the check after the moves can show the drag itself stored nothing.
        const int before = channel.stored();
        // Touching the bar at 20 must already set the volume, before the finger moves.
        touches().began(1, along(bar, 20));
        EXPECT_FLOAT_EQ(channel.heard(), 0.2f);
        touches().moved(1, along(bar, 80));
        EXPECT_FLOAT_EQ(channel.heard(), 0.8f);
        EXPECT_EQ(shown(channel), "80%");
        EXPECT_EQ(channel.stored(), before);

        // Off the bar the slider keeps the touch; the release stores what is heard.
        touches().moved(1, along(bar, 65) + Vec2(0, 200));
        touches().ended(1, along(bar, 65) + Vec2(0, 200));
        EXPECT_EQ(channel.stored(), 65);
        EXPECT_FLOAT_EQ(channel.heard(), 0.65f);
    }
}

TEST_F(SettingTest, ACancelledDragStoresTheVolumeBeingHeard) {
    open();
    for (const Channel& channel : kChannels) {
        SCOPED_TRACE(channel.slider);
        touches().began(1, along(slider(channel), 40));
        touches().moved(1, along(slider(channel), 90));
        // A cancelled touch counts like a release: 90 is kept, neither the 40 it began at nor the
        // value stored before.
        touches().cancelled(1, along(slider(channel), 90));
        EXPECT_EQ(channel.stored(), 90);
        EXPECT_FLOAT_EQ(channel.heard(), 0.9f);
    }
}

TEST_F(SettingTest, ASliderAtZeroMutesItsChannelAndStopsTheGameFromPlayingIt) {
    open();
    for (const Channel& channel : kChannels) {
        // Starting at 50 makes the channel audible first. The finger then ends 40 units left of
        // the bar, where the value must stop at 0 and not go below.
        touches().began(1, along(slider(channel), 50));
        touches().moved(1, along(slider(channel), 0) - Vec2(40, 0));
        touches().ended(1, along(slider(channel), 0) - Vec2(40, 0));
        EXPECT_EQ(channel.stored(), 0) << channel.slider;
        EXPECT_FLOAT_EQ(channel.heard(), 0.0f) << channel.slider;
    }
    // Drops what opening and dragging may have logged, so the empty log below speaks only for the
    // two play calls.
    audio()->clearRequests();
    data::Music::getInstance()->playBGM(0);
    data::Music::getInstance()->playEffect(2);
    EXPECT_TRUE(audio()->requests().empty());
}

TEST_F(SettingTest, MusicRaisedFromZeroStartsTheHomeMusicOnRelease) {
    // Must come before playBGM, so that the home music is asked for while its channel is muted.
    data::User::getInstance()->setBGM(0);
    data::Music::getInstance()->playBGM(0);  // a home scene built in silence
    open();
    engine::Slider* music = slider(kChannels[0]);
    touches().began(1, along(music, 0));
    touches().moved(1, along(music, 60));
    // The slider is at 60 by now, yet the music must wait for the release.
    EXPECT_EQ(requests("playMusic", "mainbgm.mp3"), 0);
    touches().ended(1, along(music, 60));
    EXPECT_EQ(requests("playMusic", "mainbgm.mp3"), 1);

    // Raised again from a non-zero volume: the music already plays.
    touches().began(1, along(music, 60));
    touches().ended(1, along(music, 90));
    // The count covers the whole case, so 1 means the second raise asked for nothing new.
    EXPECT_EQ(requests("playMusic", "mainbgm.mp3"), 1);
}

TEST_F(SettingTest, EffectsRaisedFromZeroStartNoMusic) {
    // Music is at zero too, the state from which raising its own slider would start it; raising
    // the effects must not.
    data::User::getInstance()->setBGM(0);
    data::User::getInstance()->setSE(0);
    open();
    touches().began(1, along(slider(kChannels[1]), 70));
    touches().ended(1, along(slider(kChannels[1]), 70));
    EXPECT_EQ(data::User::getInstance()->getSE(), 70);
    EXPECT_EQ(requests("playMusic", "mainbgm.mp3"), 0);
}

TEST_F(SettingTest, TheCloseSlidesTheScreenOutToTheRightOnce) {
    open();
    Node* close = seekChildByName(setting, "gobackjia");
    Node* picture = seekChildByName(setting, "gobackbutton");
    touches().began(1, worldCentre(close));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.1f);
    touches().ended(1, worldCentre(close));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"noname.wav"});

    // Part-way through the slide the screen has moved right and not vertically. The tap that
    // follows hits the close again while it moves, and must add no second click.
    step(0.15f);
    EXPECT_GT(setting->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(setting->getPositionY(), 0.0f);
    tap(close);
    EXPECT_EQ(effectsPlayed().size(), 1u);

    step(0.25f);
    // Asked of `home` by name because the fixture does not retain `setting`, which may be
    // destroyed once it is removed.
    EXPECT_EQ(home->getChildByName("Setting"), nullptr);
}

TEST_F(SettingTest, TheScreenIsDrawnWithBothVolumes) {
    // Both volumes lie strictly between 0 and 100, so each bar has a filled and an empty part to
    // compare.
    data::User::getInstance()->setBGM(80);
    data::User::getInstance()->setSE(30);
    open();
    const screen_test::Screenshot shot = screenshot("Setting");
    // The filled part of a bar differs from its empty part.
    for (const Channel& channel : kChannels) {
        engine::Slider* bar = slider(channel);
        // Each sample lies halfway along its part, away from the boundary between them: 80 gives
        // 40 and 90, 30 gives 15 and 65.
        const int filled = bar->getPercent() / 2;
        const int empty = (bar->getPercent() + 100) / 2;
        EXPECT_NE(shot.at(along(bar, filled) + Vec2(0, 10)).g,
                  shot.at(along(bar, empty) + Vec2(0, 10)).g)
            << channel.slider;
    }
}

}  // namespace
