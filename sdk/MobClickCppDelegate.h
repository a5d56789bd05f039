#pragma once

namespace umeng {

class MobClickCppDelegate {
  public:
    // Runs MobClickCpp::mainloop with each frame's delta time, on the director's scheduler,
    // every frame and never paused.
    static void installMainLoop();
};

}  // namespace umeng
