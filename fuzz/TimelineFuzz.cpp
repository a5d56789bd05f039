// A layout file's timeline, played whole, looped and by each of its animations.
#include "FuzzSupport.h"
#include "engine/layout/LayoutFile.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Must come first: it writes input.csb and purges the cached layouts, and both lookups by that
    // name below rely on this.
    engine::Node* root = fuzz::layoutOnScene(data, size);
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline("input.csb");
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
    // Five steps of 0.25 s play 1.25 s of the loop before the single animations take over.
    fuzz::runFrames(5, 0.25f);
    for (const auto& animation : engine::LayoutFile::get("input.csb")->getTimeline()->animations) {
        timeline->play(animation.name, false);
        fuzz::runFrames(2, 0.5f);
    }
    timeline->gotoFrameAndPause(timeline->getEndFrame());
    root->removeFromParent();
    // Lets a frame pass after the removal, which drains the pool.
    fuzz::runFrames(1);
    return 0;
}
