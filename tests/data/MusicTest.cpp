/*
 * Checks which sound requests `Music` makes for a given id and volume setting. The audio engine
 * behind the fixture plays nothing and records each request, so a test sets the player's volumes,
 * calls `Music`, and compares the recorded operations and file names in order. `Music` also
 * remembers the current music and the place in each effect rotation, so the order of calls within
 * a test matters.
 */
#include <string>
#include <vector>

#include "data/Music.h"
#include "data/User.h"
#include "engine/platform/AudioSilent.h"
#include "support/DataFixture.h"

namespace {

using data::Music;
using data::User;

class MusicTest : public data_test::DataFixture {
  protected:
    // "operation file" of every request since the last call.
    std::vector<std::string> takeRequests() {
        // An operation without a file, such as stopMusic, is listed by its name alone.
        std::vector<std::string> seen;
        for (const engine::AudioSilent::Request& r : audio()->requests()) {
            seen.push_back(r.operation + (r.file.empty() ? "" : " " + r.file));
        }
        // Emptied so that the next comparison sees new requests only.
        audio()->clearRequests();
        return seen;
    }
};

using Requests = std::vector<std::string>;

TEST_F(MusicTest, MusicStartsOnceAndOnlyWhileItsVolumeIsOn) {
    Music* music = Music::getInstance();
    User::getInstance()->setBGM(0);
    music->playBGM(0);
    EXPECT_EQ(takeRequests(), Requests{});

    User::getInstance()->setBGM(50);
    music->playBGM(0);
    music->playBGM(0);
    EXPECT_EQ(takeRequests(), Requests{"playMusic mainbgm.mp3"});
    EXPECT_TRUE(audio()->requests().empty());

    // Switching the volume off leaves what plays alone and remembers nothing.
    User::getInstance()->setBGM(0);
    // This refused request must not be remembered as the current music, or the same id would be
    // taken as already playing once the volume is on again.
    music->playBGM(1);
    EXPECT_EQ(takeRequests(), Requests{});

    User::getInstance()->setBGM(80);
    music->playBGM(1);
    // Stopping forgets the current music, so the same id starts again afterwards.
    music->stopBGM();
    music->playBGM(1);
    EXPECT_EQ(takeRequests(),
              (Requests{"playMusic battlebgm.mp3", "stopMusic", "playMusic battlebgm.mp3"}));
}

TEST_F(MusicTest, EffectsPlayOnceWithNeutralPitchPanAndGain) {
    Music::getInstance()->playEffect(2);
    ASSERT_EQ(audio()->requests().size(), 1u);
    const engine::AudioSilent::Request& r = audio()->requests()[0];
    EXPECT_EQ(r.operation, "effect");
    EXPECT_EQ(r.file, "noname.wav");
    EXPECT_FLOAT_EQ(r.pitch, 1.0f);
    EXPECT_FLOAT_EQ(r.pan, 0.0f);
    EXPECT_FLOAT_EQ(r.gain, 1.0f);
}

TEST_F(MusicTest, EffectsAreSilentWithTheirVolumeOffAndTheRotationWaits) {
    Music* music = Music::getInstance();
    User::getInstance()->setSE(0);
    // Silent calls must not advance the rotation: the first audible call below still gets
    // jizhong1.mp3.
    music->playEffect(31);
    music->playEffect(31);
    EXPECT_EQ(takeRequests(), Requests{});

    User::getInstance()->setSE(50);
    // Five calls go through four files and wrap to the first. Effect 32 has three files and its
    // own position, so its fourth call wraps too.
    for (int i = 0; i < 5; ++i) {
        music->playEffect(31);
    }
    for (int i = 0; i < 4; ++i) {
        music->playEffect(32);
    }
    EXPECT_EQ(takeRequests(),
              (Requests{"effect jizhong1.mp3", "effect jizhong2.mp3", "effect jizhong3.mp3",
                        "effect jizhong4.mp3", "effect jizhong1.mp3", "effect gongji1.mp3",
                        "effect gongji2.mp3", "effect gongji3.mp3", "effect gongji1.mp3"}));
}

TEST_F(MusicTest, UnknownIdsReachNoAudioCall) {
    Music* music = Music::getInstance();
    music->playEffect(35);
    music->playEffect(-1);
    music->playBGM(2);
    EXPECT_EQ(takeRequests(), Requests{});
}

TEST_F(MusicTest, FileNamesById) {
    Music* music = Music::getInstance();
    // Different ids may share a file, as 6 and 22 do; 35 lies past the last known id and gives an
    // empty name.
    const std::pair<int, const char*> effects[] = {
        {0, "windows.wav"},   {1, "tips.mp3"},     {6, "dici.mp3"},
        {22, "dici.mp3"},     {25, "shoot.ogg"},   {30, "dead.mp3"},
        {33, "cheshoot.mp3"}, {34, "checome.mp3"}, {35, ""}};
    for (const auto& [id, file] : effects) {
        EXPECT_EQ(music->getSoundEffectStringByEnum(id), file) << id;
    }
    EXPECT_EQ(music->getBGMStringByEnum(0), "mainbgm.mp3");
    EXPECT_EQ(music->getBGMStringByEnum(1), "battlebgm.mp3");
    EXPECT_EQ(music->getBGMStringByEnum(2), "");
}

}  // namespace
