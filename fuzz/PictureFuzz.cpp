// A picture, read for its size (headless) and decoded (with a renderer).
#include "FuzzSupport.h"
#include "engine/platform/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scene();
    fuzz::writeInput(data, size, "input.png");
    for (bool decode : {false, true}) {
        // A fresh cache each time: it keeps pictures by path.
        engine::TextureCache::destroyInstance();
        engine::TextureCache::getInstance()->setDecodePixels(decode);
        engine::TextureCache::getInstance()->addImage("input.png");
    }
    engine::TextureCache::destroyInstance();
    return 0;
}
