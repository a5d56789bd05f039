/*
 * Gives the fuzz targets one environment per process: a temporary directory the engine looks files
 * up in, and a director with a running scene. scene() builds the directory first, because its
 * constructor also picks the headless drivers the director will meet. Inputs go under fixed names,
 * so a newer one overwrites the last.
 */
#include "FuzzSupport.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

namespace fuzz {

namespace {

class Scratch {
  public:
    Scratch() {
        // The final 0 keeps a driver already set in the environment, so a run can choose its own.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        char pattern[] = "/tmp/brimel-fuzz-XXXXXX";
        path_ = std::string(mkdtemp(pattern)) + "/";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(path_);
        files->setSearchPaths({path_});
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

const Scratch& scratch() {
    static const Scratch dir;
    return dir;
}

}  // namespace

std::string writeInput(const uint8_t* data, size_t size, const std::string& name) {
    const std::string path = scratch().path() + name;
    // The temporary stream closes at the end of this statement, so the bytes are on file before a
    // caller opens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

engine::Scene* scene() {
    scratch();
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(engine::Scene::create());
        director->mainLoop(0.0f);
    }
    return director->getRunningScene();
}

engine::Node* layoutOnScene(const uint8_t* data, size_t size) {
    engine::Scene* running = scene();
    writeInput(data, size, "input.csb");
    // The name is the same for each input, so a cached layout would hide the new bytes.
    engine::LayoutLoader::purgeCache();
    engine::Node* root = engine::LayoutLoader::createNode("input.csb");
    running->addChild(root);
    return root;
}

void runFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        engine::Director::getInstance()->mainLoop(dt);
    }
}

}  // namespace fuzz
