/*
 * Each playback call appends one Request and produces no sound; fields a call leaves out take the
 * struct's defaults, so a stop has an empty file, loop false, pitch 1, pan 0 and gain 1.
 */
#include "engine/platform/AudioSilent.h"

namespace engine {

void AudioSilent::playBackgroundMusic(const std::string& file, bool loop) {
    requests_.push_back({"playMusic", file, loop});
}

void AudioSilent::stopBackgroundMusic() {
    requests_.push_back({"stopMusic", ""});
}

void AudioSilent::pauseBackgroundMusic() {
    requests_.push_back({"pauseMusic", ""});
}

void AudioSilent::resumeBackgroundMusic() {
    requests_.push_back({"resumeMusic", ""});
}

void AudioSilent::playEffect(const std::string& file, float pitch, float pan, float gain) {
    requests_.push_back({"effect", file, false, pitch, pan, gain});
}

}  // namespace engine
