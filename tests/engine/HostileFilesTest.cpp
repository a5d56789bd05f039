// The files that once crashed, aborted or stalled a reader (the fuzz corpora keep them): each is
// refused or bounded with a log line that names it, and the game goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "support/Harness.h"

namespace {

using engine::FileUtils;

// Selects both the corpus folder and the branch of read() that a case goes through; a new value
// needs an entry in each.
enum class Reader { LAYOUT, TIMELINE, PROPERTY_LIST, PARTICLES, PICTURE };

struct HostileFile {
    Reader reader;
    // Under the fuzz corpus of that reader.
    const char* file;
    // What the log line says was refused.
    const char* refusal;
};

const char* corpusOf(Reader reader) {
    // There is no default, so a compiler that warns about unhandled enum values points here when a
    // reader is added. The return below the switch covers values outside the enum.
    switch (reader) {
        case Reader::LAYOUT:
            return "Layout";
        case Reader::TIMELINE:
            return "Timeline";
        case Reader::PROPERTY_LIST:
            return "PropertyList";
        case Reader::PARTICLES:
            return "Particles";
        case Reader::PICTURE:
            return "Picture";
    }
    return "";
}

class HostileFilesTest : public engine_test::HeadlessTest {
  protected:
    void TearDown() override {
        // The base takes its part down first; only then are the layout cache and the FileUtils
        // with this test's search path dropped.
        HeadlessTest::TearDown();
        engine::LayoutLoader::purgeCache();
        FileUtils::destroyInstance();
    }

    // Reads the file the way the game does and plays it for a second where it moves.
    void read(const HostileFile& c) {
        FileUtils* files = FileUtils::getInstance();
        // The cases give bare file names, so the search path has to be that of the reader's own
        // corpus before anything is loaded.
        files->setSearchPaths({std::string(BRIMEL_FUZZ_CORPUS_DIR) + "/" + corpusOf(c.reader)});
        switch (c.reader) {
            case Reader::LAYOUT:
                scene()->addChild(engine::LayoutLoader::createNode(c.file));
                break;
            case Reader::TIMELINE: {
                // One file supplies both the node tree and the timeline, and the timeline runs on
                // the root of that tree.
                engine::Node* root = engine::LayoutLoader::createNode(c.file);
                scene()->addChild(root);
                engine::Timeline* timeline = engine::LayoutLoader::createTimeline(c.file);
                root->runAction(timeline);
                timeline->gotoFrameAndPlay(0, true);
                step(1.0f);
                // A second of play need not reach the last frame, so the jump makes the timeline
                // deal with its end as well.
                timeline->gotoFrameAndPause(timeline->getEndFrame());
                break;
            }
            case Reader::PROPERTY_LIST:
                // A property list may hold a map or a list at its top, so both ways of reading are
                // tried; a refused file comes back empty from each.
                EXPECT_TRUE(files->getVariantMapFromFile(c.file).empty());
                EXPECT_TRUE(files->getVariantVectorFromFile(c.file).empty());
                break;
            case Reader::PARTICLES: {
                // Unlike a refused picture, a particle file with excessive values still gives a
                // system. It is run for a second, and then its count and rate must lie within the
                // limits.
                auto* system = engine::ParticleSystem::create(c.file);
                scene()->addChild(system);
                step(1.0f);
                EXPECT_LE(system->getParticleCount(), engine::ParticleSystem::MAX_PARTICLES);
                EXPECT_LE(system->getEmissionRate(), engine::ParticleSystem::MAX_EMISSION_RATE);
                break;
            }
            case Reader::PICTURE:
                // Refusal must not depend on whether pixels are decoded. Each round sets the mode
                // itself, and the last one leaves decoding on in the shared cache.
                for (bool decode : {false, true}) {
                    engine::TextureCache::getInstance()->setDecodePixels(decode);
                    EXPECT_EQ(engine::TextureCache::getInstance()->addImage(c.file), nullptr);
                }
                break;
        }
    }
};

TEST_F(HostileFilesTest, AreRefusedOrBoundedWithALogLineNamingThem) {
    // Each refusal is a fragment of the log line, not the whole of it, so a case can stop before
    // details it does not care about, as the one for nan.plist does.
    const HostileFile cases[] = {
        {Reader::LAYOUT, "brackets.csb", "not valid JSON"},
        {Reader::LAYOUT, "nested-children.csb", "nest deeper than 256 levels, left out"},
        {Reader::LAYOUT, "huge-numbers.csb", "is not a number of a float's range"},
        {Reader::LAYOUT, "long-root-name.csb", "no picture \"no-such-picture.png\""},
        {Reader::TIMELINE, "frame-rate-1e12.csb", "frame rate is not above 0 and at most 1000"},
        {Reader::TIMELINE, "frame-rate-beyond-float.csb", "\"frameRate\" is not a number"},
        {Reader::TIMELINE, "key-frames-2e9.csb", "-2000000000 is beyond -1000000 to 1000000"},
        {Reader::PROPERTY_LIST, "nested-arrays.plist", "nest deeper than 256 levels"},
        {Reader::PARTICLES, "max-particles-3e9.plist", "maxParticles 3e+09 is beyond 0 to 10000"},
        {Reader::PARTICLES, "max-particles-2e9.plist", "maxParticles 2e+09 is beyond 0 to 10000"},
        {Reader::PARTICLES, "rate-1e9.plist", "emissionRate 1e+09 is beyond 0 to 100000"},
        {Reader::PARTICLES, "nan.plist", "maxParticles nan is beyond"},
        {Reader::PICTURE, "side-2e9.png", "larger than 8192 pixels a side"},
        {Reader::PICTURE, "side-100000.png", "larger than 8192 pixels a side"},
        {Reader::PICTURE, "jpeg-65535.jpg", "larger than 8192 pixels a side"},
        {Reader::PICTURE, "truncated.png", "its header cannot be read"},
        {Reader::PICTURE, "jpeg-zero-length.jpg", "its header cannot be read"},
        {Reader::PICTURE, "bmp-30000.bmp", "not a PNG or JPEG picture"},
        {Reader::PICTURE, "png-signature-then-svg.png", "not a PNG or JPEG picture"},
    };
    for (const HostileFile& c : cases) {
        // Names the file in a failure raised anywhere inside read(), where the loop's position
        // would otherwise be unknown.
        SCOPED_TRACE(c.file);
        ::testing::internal::CaptureStderr();
        // Captured separately for each case, so a message from one file cannot satisfy the check
        // of another.
        read(c);
        const std::string log = ::testing::internal::GetCapturedStderr();
        // The log is cut to its first 2000 characters in the failure text, which keeps the output
        // readable if a reader logs at length.
        EXPECT_NE(log.find(c.file), std::string::npos) << log.substr(0, 2000);
        EXPECT_NE(log.find(c.refusal), std::string::npos) << log.substr(0, 2000);
    }
}

TEST_F(HostileFilesTest, DeepLayoutsKeepTheNodesUpToTheLimit) {
    FileUtils::getInstance()->setSearchPaths({std::string(BRIMEL_FUZZ_CORPUS_DIR) + "/Layout"});
    ::testing::internal::CaptureStderr();
    // The file nests deeper than the loader allows; the part above the limit has to survive as a
    // usable tree.
    engine::Node* node = engine::LayoutLoader::createNode("nested-children.csb");
    const std::string log = ::testing::internal::GetCapturedStderr();
    // One newline means one message for the whole cut, not one for each level left out.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log.substr(0, 1000);
    // The root counts as level 1. The walk follows first children until a node has none, so the
    // 256 levels include both the root and that last node.
    int depth = 1;
    while (!node->getChildren().empty()) {
        node = node->getChildren().front();
        ++depth;
    }
    EXPECT_EQ(depth, 256);
}

}  // namespace
