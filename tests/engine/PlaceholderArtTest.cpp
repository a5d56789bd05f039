/*
 * Checks the art and sound files on disk against a text manifest. Each test reads the manifest
 * afresh and splits its entries by file extension: pictures are compared with their listed size
 * and decoded, and everything else is loaded as sound. The last test looks at the names alone.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Texture.h"
#include "engine/platform/TextureCache.h"
#include "support/Harness.h"

namespace {

struct Listed {
    std::string path;
    std::string size;
};

std::vector<Listed> manifest() {
    std::ifstream in(std::string(BRIMEL_RES_DIR) + "/../tools/art-manifest.txt");
    std::vector<Listed> entries;
    std::string line;
    while (std::getline(in, line)) {
        // Cuts off a comment; without a '#', find gives npos and substr keeps the whole line.
        std::istringstream fields(line.substr(0, line.find('#')));
        Listed entry;
        // Blank and comment-only lines lack the two fields and are skipped, while further words on
        // a line are ignored.
        if (fields >> entry.path >> entry.size) {
            entries.push_back(entry);
        }
    }
    return entries;
}

bool isPicture(const std::string& path) {
    // The length test comes first, since size() - 4 would wrap around for a shorter path.
    return path.size() > 4 &&
           (path.substr(path.size() - 4) == ".png" || path.substr(path.size() - 4) == ".jpg");
}

std::string fileName(const std::string& path) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is returned.
    return path.substr(path.find_last_of('/') + 1);
}

class PlaceholderArtTest : public engine_test::HeadlessTest {};

TEST_F(PlaceholderArtTest, EveryPictureHasItsListedSizeAndDecodes) {
    const std::vector<Listed> entries = manifest();
    // A manifest that cannot be opened reads as empty, and the loop below would then pass without
    // checking anything.
    ASSERT_GT(entries.size(), 100u);
    for (const Listed& entry : entries) {
        if (!isPicture(entry.path)) {
            continue;
        }
        // Headless the size comes from the header, as hit boxes do.
        engine::Texture* texture = engine::TextureCache::getInstance()->addImage(entry.path);
        ASSERT_NE(texture, nullptr) << entry.path << " was not generated";
        EXPECT_EQ(std::to_string(texture->getPixelsWide()) + "x" +
                      std::to_string(texture->getPixelsHigh()),
                  entry.size)
            << entry.path;
        // Decoded apart from the texture, whose header alone does not show that the pixel data is
        // readable.
        SDL_Surface* pixels = IMG_Load((std::string(BRIMEL_RES_DIR) + "/" + entry.path).c_str());
        EXPECT_NE(pixels, nullptr) << entry.path;
        SDL_FreeSurface(pixels);
    }
}

TEST_F(PlaceholderArtTest, EverySoundDecodesWhateverItsName) {
    // The mixer must be open before loading, because effects are converted to its output format.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (const Listed& entry : manifest()) {
        if (isPicture(entry.path)) {
            continue;
        }
        const std::string path = std::string(BRIMEL_RES_DIR) + "/" + entry.path;
        Mix_Chunk* effect = Mix_LoadWAV(path.c_str());
        EXPECT_NE(effect, nullptr) << entry.path << ": " << Mix_GetError();
        Mix_FreeChunk(effect);
        // A stream carries no file name, so the format has to be found from the content; the 1
        // makes the mixer close the stream.
        Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        EXPECT_NE(music, nullptr) << entry.path << ": " << Mix_GetError();
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
}

TEST_F(PlaceholderArtTest, NoFileNameIsListedTwice) {
    // Pictures are looked up by bare name through the search paths: a second one of the same
    // name would never be found.
    std::set<std::string> names;
    for (const Listed& entry : manifest()) {
        // For a/x.png and b/x.png the second insert finds x.png already there and returns false.
        EXPECT_TRUE(names.insert(fileName(entry.path)).second) << entry.path;
    }
}

}  // namespace
