/*
 * Holds the generated art and sounds against the manifest that lists them. Pictures are checked
 * for size through the engine and for content through SDL, and sounds are decoded both as effects
 * and as music. Two further tests need no engine: one makes a sound of each kind in memory and
 * compares them, the other looks for repeated file names in the list.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "art/Manifest.h"
#include "art/Sounds.h"
#include "engine/platform/Texture.h"
#include "engine/platform/TextureCache.h"
#include "support/Harness.h"

namespace {

std::vector<art::Entry> packaged() {
    std::vector<art::Entry> entries;
    std::string error;
    EXPECT_TRUE(art::readManifest(std::string(BRIMEL_RES_DIR) + "/../tools/art-manifest.txt",
                                  entries, error))
        << error;
    return entries;
}

std::string fileName(const std::string& path) {
    // With no slash, the search gives npos and adding 1 wraps round to 0, so the whole path is
    // returned.
    return path.substr(path.find_last_of('/') + 1);
}

// Distinct colours among the picture's visible pixels, up to `enough`.
size_t coloursIn(SDL_Surface* picture, size_t enough) {
    // Brings every picture to four bytes a pixel, whatever the file's own format, so a pixel can
    // be read as one number.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<Uint32> colours;
    const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    // Both loops stop once enough colours are found, so the result never exceeds that limit and
    // large pictures stay quick.
    for (int y = 0; y < rgba->h && colours.size() < enough; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(pixels + y * rgba->pitch);
        for (int x = 0; x < rgba->w && colours.size() < enough; ++x) {
            // On a little-endian machine alpha is the top byte. Fully transparent pixels are left
            // out, as their colour is never seen.
            if ((row[x] >> 24) != 0) {
                colours.insert(row[x]);
            }
        }
    }
    SDL_FreeSurface(rgba);
    return colours.size();
}

class PlaceholderArtTest : public engine_test::HeadlessTest {};

TEST_F(PlaceholderArtTest, EveryPictureIsDrawnAtItsListedSize) {
    const std::vector<art::Entry> entries = packaged();
    // Keeps the test from passing on an empty or barely read list.
    ASSERT_GT(entries.size(), 100u);
    for (const art::Entry& entry : entries) {
        if (!entry.picture) {
            continue;
        }
        // Headless the size comes from the header, as hit boxes do.
        engine::Texture* texture = engine::TextureCache::getInstance()->addImage(entry.path);
        ASSERT_NE(texture, nullptr) << entry.path << " was not generated";
        EXPECT_EQ(texture->getPixelsWide(), entry.width) << entry.path;
        EXPECT_EQ(texture->getPixelsHigh(), entry.height) << entry.path;
        SDL_Surface* pixels = IMG_Load((std::string(BRIMEL_RES_DIR) + "/" + entry.path).c_str());
        ASSERT_NE(pixels, nullptr) << entry.path;
        // Shaded shapes and letters, not one flat fill.
        EXPECT_GE(coloursIn(pixels, 16), 16u) << entry.path << " (" << entry.kind << ")";
        SDL_FreeSurface(pixels);
    }
}

TEST_F(PlaceholderArtTest, EverySoundDecodesWhateverItsName) {
    // SDL_mixer converts effects to the open device's format, so loading them needs the audio open
    // first.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (const art::Entry& entry : packaged()) {
        if (entry.picture) {
            continue;
        }
        const std::string path = std::string(BRIMEL_RES_DIR) + "/" + entry.path;
        Mix_Chunk* effect = Mix_LoadWAV(path.c_str());
        EXPECT_NE(effect, nullptr) << entry.path << ": " << Mix_GetError();
        Mix_FreeChunk(effect);
        // Loading from a stream gives the mixer no file name, so it must tell the format from the
        // content. The final 1 hands the stream over to be closed by the mixer.
        Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        EXPECT_NE(music, nullptr) << entry.path << ": " << Mix_GetError();
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
}

TEST(PlaceholderSounds, EachUseSoundsItsOwnWay) {
    std::set<std::string> heard;
    for (const art::KindInfo& kind : art::kinds()) {
        if (kind.picture) {
            continue;
        }
        art::Entry entry;
        // Path and length are the same for every kind, so only the kind can make the sound differ.
        entry.path = "music/effect.wav";
        entry.kind = kind.name;
        entry.seconds = 0.5;
        // The set holds the complete sound data, and insert reports false when an earlier kind
        // gave the very same bytes.
        EXPECT_TRUE(heard.insert(art::soundWav(entry)).second)
            << kind.name << " sounds like another";
    }
}

TEST(PlaceholderArt, NoFileNameIsListedTwice) {
    // Pictures are looked up by bare name through the search paths: a second one of the same
    // name would never be found.
    std::set<std::string> names;
    for (const art::Entry& entry : packaged()) {
        // Only the last part of the path counts: "ui/ok.png" and "other/ok.png" would clash.
        // Sounds are held to the same rule.
        EXPECT_TRUE(names.insert(fileName(entry.path)).second) << entry.path;
    }
}

}  // namespace
