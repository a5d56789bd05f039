#pragma once

#include <string>
#include <vector>

#include "engine/platform/Audio.h"

namespace engine {

// Plays nothing and keeps every request, in order, for tests to read.
class AudioSilent : public Audio {
  public:
    struct Request {
        std::string operation;  // "playMusic", "stopMusic", "pauseMusic", "resumeMusic", "effect"
        std::string file;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
    };

    AudioSilent() = default;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void playEffect(const std::string& file, float pitch, float pan, float gain) override;

    const std::vector<Request>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

  protected:
    void applyMusicVolume() override {}

  private:
    std::vector<Request> requests_;
};

}  // namespace engine
