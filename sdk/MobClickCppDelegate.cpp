/*
 * Hooks the analytics main loop into the engine's frame scheduler.
 */
#include "sdk/MobClickCppDelegate.h"

#include "engine/platform/Director.h"
#include "engine/sched/Scheduler.h"
#include "sdk/MobClickCpp.h"

namespace umeng {

namespace {
// The scheduler's target for the main loop.
const int mainLoopTarget = 0;
}  // namespace

void MobClickCppDelegate::installMainLoop() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->setTargetNeverPaused(&mainLoopTarget);
    // The interval of 0 asks for a call on each frame. The target's address and the key identify
    // the entry; the target's value is not read.
    scheduler->schedule([](float dt) { MobClickCpp::mainloop(dt); }, &mainLoopTarget, 0.0f, false,
                        "umeng.mainloop");
}

}  // namespace umeng
