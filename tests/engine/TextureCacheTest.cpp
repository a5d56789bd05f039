/*
 * Loads pictures through TextureCache, both at once and by request with a callback, and checks
 * sizes, sharing and failures. The fixture writes good and bad files to a scratch root, and Calls
 * records what each callback delivers. Requests for uncached pictures are answered only while
 * frames are stepped, so those tests wait in a loop before they check. Pixels are not read unless
 * a test turns decoding on.
 */
#include "engine/platform/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "support/Harness.h"
#include "support/ScratchDir.h"

using engine::Texture;
using engine::TextureCache;
namespace fs = std::filesystem;

namespace {

// Real pictures written with SDL2_image into a scratch resource root.
class Textures : public engine_test::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir);
        picture("ui/a.png", 12, 34, false);
        picture("bg/b.jpg", 40, 30, true);
        // Begins like a PNG but has no valid header after that, so it fails only if the contents
        // are checked beyond the first bytes. The ui directory exists by now because a.png was
        // written first.
        std::ofstream(dir + "/ui/notes.png") << "\x89PNG but not really";
        // Opening the stream and letting it go leaves a file of zero bytes.
        std::ofstream(dir + "/ui/empty.jpg");
        cache = TextureCache::getInstance();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        engine::FileUtils::destroyInstance();
    }

    void picture(const std::string& name, int width, int height, bool jpeg) {
        // The names carry a directory such as ui or bg, which must exist before the picture can be
        // saved.
        fs::create_directories(fs::path(dir + "/" + name).parent_path());
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 30, 30, 255));
        const std::string path = dir + "/" + name;
        ASSERT_EQ(
            jpeg ? IMG_SaveJPG(surface, path.c_str(), 90) : IMG_SavePNG(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);
    }

    // Requests each picture and counts, per name, the callbacks and what they carried.
    struct Calls {
        // A name has an entry only once its callback has run, even when it delivered null; the
        // wait loop relies on this.
        std::map<std::string, int> count;
        std::map<std::string, Texture*> texture;
    };
    void request(Calls& calls, const std::string& name) {
        // calls is held by reference and must outlive the request. The name is copied, because the
        // callback may run frames later, when the argument is gone.
        cache->addImageAsync(name, [&calls, name](Texture* texture) {
            ++calls.count[name];
            calls.texture[name] = texture;
        });
    }
    // Waits until the given number of different names have called back, for at most 600 frames. It
    // counts names, not callbacks: five requests with one picture asked for twice make four names.
    // The short delay gives real time to loading that does not depend on frames.
    void waitFor(const Calls& calls, size_t names) {
        for (int frame = 0; frame < 600 && calls.count.size() < names; ++frame) {
            stepFrames(1);
            SDL_Delay(1);
        }
        stepFrames(3);  // nothing more may arrive
    }

    engine_test::ScratchDir scratch;
    const std::string dir = scratch.path();
    // Not owned; it no longer points to a cache once destroyInstance has been called.
    TextureCache* cache = nullptr;
};

TEST_F(Textures, SynchronousLoadsReadTheSizeFromTheHeaderAndAreCached) {
    struct Case {
        const char* name;
        int width, height;  // 0: no texture
    } const cases[] = {
        {"ui/a.png", 12, 34},   {"bg/b.jpg", 40, 30},   {"ui/missing.png", 0, 0},
        {"ui/notes.png", 0, 0}, {"ui/empty.jpg", 0, 0},
    };
    for (const Case& c : cases) {
        Texture* texture = cache->addImage(c.name);
        // A texture must come back exactly when the case gives a width. Stopping here on a
        // mismatch also keeps the wrong branch below from running.
        ASSERT_EQ(texture != nullptr, c.width != 0) << c.name;
        if (texture != nullptr) {
            EXPECT_EQ(texture->getPixelsWide(), c.width) << c.name;
            EXPECT_EQ(texture->getPixelsHigh(), c.height) << c.name;
            EXPECT_EQ(texture->getSurface(), nullptr) << "headless reads no pixels";
            EXPECT_EQ(cache->addImage(c.name), texture) << c.name;
            EXPECT_EQ(cache->getTextureForKey(c.name), texture) << c.name;
            EXPECT_EQ(texture->getPath(), dir + "/" + c.name);
        } else {
            // A failed load leaves nothing under its name in the cache.
            EXPECT_EQ(cache->getTextureForKey(c.name), nullptr) << c.name;
        }
    }
    // Found through a search path, the same picture is the same texture.
    engine::FileUtils::getInstance()->addSearchPath("ui");
    // The name a.png leads to the file already loaded as ui/a.png, so textures are matched by the
    // file found and not by the name asked for.
    EXPECT_EQ(cache->addImage("a.png"), cache->getTextureForKey("ui/a.png"));
}

TEST_F(Textures, AsynchronousRequestsCallBackOnceEachInALaterFrame) {
    Calls calls;
    request(calls, "ui/a.png");
    request(calls, "bg/b.jpg");
    request(calls, "ui/missing.png");
    request(calls, "ui/notes.png");
    request(calls, "bg/b.jpg");  // twice before it is cached: two callbacks, one texture
    // No frame has been stepped yet, so even the missing file must not be reported from inside its
    // request.
    EXPECT_TRUE(calls.count.empty()) << "nothing may arrive inside the request";
    waitFor(calls, 4);
    EXPECT_EQ(calls.count,
              (std::map<std::string, int>{
                  {"ui/a.png", 1}, {"bg/b.jpg", 2}, {"ui/missing.png", 1}, {"ui/notes.png", 1}}));
    ASSERT_NE(calls.texture["ui/a.png"], nullptr);
    EXPECT_EQ(calls.texture["ui/a.png"]->getPixelsHigh(), 34);
    EXPECT_EQ(calls.texture["bg/b.jpg"], cache->getTextureForKey("bg/b.jpg"));
    // Failures are delivered too, as null, so a caller that counts finished requests does not wait
    // forever.
    EXPECT_EQ(calls.texture["ui/missing.png"], nullptr);
    EXPECT_EQ(calls.texture["ui/notes.png"], nullptr);

    // Cached now: the callback runs inside the request.
    Calls again;
    request(again, "ui/a.png");
    // No frame is stepped here. Code that uses addImageAsync must therefore cope with a callback
    // that runs before the call returns.
    EXPECT_EQ(again.count["ui/a.png"], 1);
    EXPECT_EQ(again.texture["ui/a.png"], calls.texture["ui/a.png"]);
}

TEST_F(Textures, ASynchronousLoadWhileARequestIsPendingKeepsOneTexture) {
    Calls calls;
    request(calls, "ui/a.png");
    // Loads the picture while its request is still open. The request must then deliver this same
    // texture and not put a second one in its place.
    Texture* now = cache->addImage("ui/a.png");
    waitFor(calls, 1);
    EXPECT_EQ(calls.texture["ui/a.png"], now);
}

TEST_F(Textures, RequestsPendingWhenTheCacheGoesAreDropped) {
    Calls calls;
    request(calls, "ui/a.png");
    TextureCache::destroyInstance();
    // These frames would deliver the callback if it had survived the cache. A caller cannot count
    // on being called back once the cache is destroyed.
    stepFrames(5);
    EXPECT_TRUE(calls.count.empty());
}

TEST_F(Textures, FilteringCanBeSwitched) {
    Texture* texture = cache->addImage("ui/a.png");
    texture->setAliasTexParameters();
    EXPECT_FALSE(texture->isAntiAliased());
    texture->setAntiAliasTexParameters();
    EXPECT_TRUE(texture->isAntiAliased());
}

TEST_F(Textures, WithPixelDecodingTheTexturesCarryThePixels) {
    // Set before the first load, so the request and the direct load below both decode.
    cache->setDecodePixels(true);
    Calls calls;
    request(calls, "bg/b.jpg");
    waitFor(calls, 1);
    Texture* jpeg = calls.texture["bg/b.jpg"];
    ASSERT_NE(jpeg, nullptr);
    // The counterpart of the headless default, where the surface is null and only the size is
    // known.
    ASSERT_NE(jpeg->getSurface(), nullptr);
    EXPECT_EQ(jpeg->getSurface()->w, 40);
    Texture* png = cache->addImage("ui/a.png");
    ASSERT_NE(png, nullptr);
    ASSERT_NE(png->getSurface(), nullptr);
    EXPECT_EQ(png->getPixelsHigh(), 34);
    // The false PNG is refused in this mode as well, not just when the header alone is read.
    EXPECT_EQ(cache->addImage("ui/notes.png"), nullptr);
}

}  // namespace
