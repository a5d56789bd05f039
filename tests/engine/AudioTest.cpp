/*
 * Checks sound without a sound card. The singleton is tested under SDL's dummy driver, where it
 * must be a backend that records requests; the SDL backend is opened directly on the disk driver
 * and checked through SDL_mixer's own state. The tests share process state, namely SDL_AUDIODRIVER
 * and the Audio and FileUtils singletons: the first expects the dummy driver to be set on entry,
 * and the SDL test puts it back when done.
 */
#include "engine/platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/platform/AudioSdl.h"
#include "engine/platform/AudioSilent.h"
#include "engine/platform/FileUtils.h"
#include "support/ScratchDir.h"

using engine::Audio;
using engine::AudioSdl;
using engine::AudioSilent;
using engine::FileUtils;

namespace {

TEST(Audio, DummyDriverGivesTheRecordingBackend) {
    ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
    // Drops an instance made earlier, so getInstance chooses its backend under the driver just
    // checked; the call at the end keeps these requests from leaking into later users.
    Audio::destroyInstance();
    auto* silent = dynamic_cast<AudioSilent*>(Audio::getInstance());
    ASSERT_NE(silent, nullptr);
    silent->playBackgroundMusic("mainbgm.mp3", true);
    silent->pauseBackgroundMusic();
    silent->resumeBackgroundMusic();
    silent->stopBackgroundMusic();
    silent->playEffect("", 1.0f, 0.0f, 1.0f);
    silent->playEffect("noname.wav", 0.5f, -1.0f, 0.25f);

    const auto& r = silent->requests();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].operation, "playMusic");
    EXPECT_EQ(r[0].file, "mainbgm.mp3");
    EXPECT_TRUE(r[0].loop);
    EXPECT_EQ(r[1].operation, "pauseMusic");
    EXPECT_EQ(r[2].operation, "resumeMusic");
    EXPECT_EQ(r[3].operation, "stopMusic");
    EXPECT_EQ(r[4].operation, "effect");
    EXPECT_EQ(r[4].file, "");
    EXPECT_EQ(r[5].file, "noname.wav");
    EXPECT_FLOAT_EQ(r[5].pitch, 0.5f);
    EXPECT_FLOAT_EQ(r[5].pan, -1.0f);
    EXPECT_FLOAT_EQ(r[5].gain, 0.25f);
    Audio::destroyInstance();
}

TEST(Audio, VolumesAreClampedToZeroToOne) {
    AudioSilent audio;
    const struct {
        float asked, kept;
    } cases[] = {{0.5f, 0.5f}, {-0.2f, 0.0f}, {1.7f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        audio.setBackgroundMusicVolume(c.asked);
        audio.setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.kept) << c.asked;
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.kept) << c.asked;
    }
}

// A short 8-bit mono square wave.
void writeWav(const std::string& path, int samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The size field counts what comes after it: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the
    // data header, then the samples.
    u32(36 + samples);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    out << "data";
    u32(samples);
    for (int i = 0; i < samples; ++i) {
        // Unsigned 8-bit samples rest at 128, so 56 and 200 swing 72 either way.
        out.put(static_cast<char>((i / 20) % 2 ? 200 : 56));
    }
}

// SDL's disk driver is a real device as far as the mixer can tell: it plays into a file.
TEST(Audio, SdlBackendPlaysPausesAndStops) {
    engine_test::ScratchDir scratch;
    const std::string dir = scratch.path();
    // Two seconds at 8000 Hz, long enough to be still playing when the checks ask.
    writeWav(dir + "/tone.wav", 16000);
    FileUtils::destroyInstance();
    FileUtils::getInstance()->setDefaultResourceRootPath(dir);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", (dir + "/out.raw").c_str(), 1);
    {
        // The enclosing braces destroy the backend before the driver variable and FileUtils are
        // put back.
        std::unique_ptr<AudioSdl> audio = AudioSdl::open();
        if (!audio) {
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            // Leaves the test at once, so the driver has to be restored before it.
            GTEST_SKIP() << "SDL has no disk audio driver";
        }
        audio->setBackgroundMusicVolume(0.5f);
        // A volume of -1 only queries.
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
        audio->playBackgroundMusic("tone.wav", true);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        audio->pauseBackgroundMusic();
        EXPECT_EQ(Mix_PausedMusic(), 1);
        audio->resumeBackgroundMusic();
        EXPECT_EQ(Mix_PausedMusic(), 0);
        audio->stopBackgroundMusic();
        EXPECT_EQ(Mix_PlayingMusic(), 0);

        audio->setEffectsVolume(0.5f);
        audio->playEffect("tone.wav", 1.0f, 0.0f, 0.5f);
        EXPECT_EQ(Mix_Playing(-1), 1);
        // Effects volume times the gain of the call: 0.5 * 0.5 is a quarter of the maximum.
        EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);

        // Missing and empty names play nothing and break nothing.
        audio->playBackgroundMusic("missing.mp3", true);
        audio->playBackgroundMusic("", true);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    FileUtils::destroyInstance();
}

}  // namespace
