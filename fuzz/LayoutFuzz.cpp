// A layout file, built into nodes and shown for a frame.
#include "FuzzSupport.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Scene* scene = fuzz::scene();
    fuzz::writeInput(data, size, "input.csb");
    engine::LayoutLoader::purgeCache();
    engine::Node* root = engine::LayoutLoader::createNode("input.csb");
    scene->addChild(root);
    engine::LayoutLoader::doLayout(root);
    fuzz::runFrames(1);
    root->removeFromParent();
    fuzz::runFrames(1);
    return 0;
}
