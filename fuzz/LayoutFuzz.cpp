// A layout file, built into nodes and shown for a frame.
#include "FuzzSupport.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Node* root = fuzz::layoutOnScene(data, size);
    engine::LayoutLoader::doLayout(root);
    fuzz::runFrames(1);
    root->removeFromParent();
    fuzz::runFrames(1);
    return 0;
}
