#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/platform/Audio.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

// SDL2_mixer backend. Decoded sounds stay cached by full path until the backend closes.
// The mixer has no pitch control: pitch is ignored.
class AudioSdl : public Audio {
  public:
    // Null when SDL has no real audio device (none, or only its dummy driver).
    static std::unique_ptr<AudioSdl> open();
    ~AudioSdl() override;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void playEffect(const std::string& file, float pitch, float pan, float gain) override;

  protected:
    void applyMusicVolume() override;

  private:
    AudioSdl() = default;

    std::unordered_map<std::string, _Mix_Music*> music_;
    std::unordered_map<std::string, Mix_Chunk*> effects_;
};

}  // namespace engine
