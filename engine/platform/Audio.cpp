/*
 * Picks the audio backend on first use, with the silent one as fallback so that getInstance()
 * never returns null, and keeps both volumes within 0 to 1 for whichever backend runs.
 */
#include "engine/platform/Audio.h"

#include <algorithm>

#include "engine/platform/AudioSdl.h"
#include "engine/platform/AudioSilent.h"

namespace engine {

namespace {

std::unique_ptr<Audio>& instance() {
    static std::unique_ptr<Audio> audio;
    return audio;
}

}  // namespace

Audio* Audio::getInstance() {
    std::unique_ptr<Audio>& audio = instance();
    if (!audio) {
        audio = AudioSdl::open();
        if (!audio) {
            audio.reset(new AudioSilent());
        }
    }
    return audio.get();
}

void Audio::destroyInstance() {
    instance().reset();
}

void Audio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    applyMusicVolume();
}

void Audio::setEffectsVolume(float volume) {
    // Only stored, with no call to the backend.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
