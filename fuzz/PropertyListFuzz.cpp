// A property list, read as the dict and as the array a caller may ask for.
#include "FuzzSupport.h"
#include "engine/platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scene();
    fuzz::writeInput(data, size, "input.plist");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const auto& entry : files->getVariantMapFromFile("input.plist")) {
        entry.second.asInt();
        entry.second.asString();
    }
    for (const engine::Variant& value : files->getVariantVectorFromFile("input.plist")) {
        value.asInt64();
        value.asVariantMap();
    }
    return 0;
}
