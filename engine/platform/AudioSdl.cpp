#include "engine/platform/AudioSdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

std::string resolve(const std::string& file) {
    if (file.empty()) {
        return "";
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty()) {
        log("Audio: no sound file \"%s\"", file.c_str());
    }
    return full;
}

int mixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<AudioSdl> AudioSdl::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    return std::unique_ptr<AudioSdl>(new AudioSdl());
}

AudioSdl::~AudioSdl() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : effects_) {
        Mix_FreeChunk(entry.second);
    }
    for (auto& entry : music_) {
        Mix_FreeMusic(entry.second);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSdl::playBackgroundMusic(const std::string& file, bool loop) {
    std::string path = resolve(file);
    if (path.empty()) {
        return;
    }
    auto it = music_.find(path);
    if (it == music_.end()) {
        // By content, not by name: the name's extension need not match the data.
        Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        if (music == nullptr) {
            log("Audio: cannot decode \"%s\": %s", file.c_str(), Mix_GetError());
            return;
        }
        it = music_.emplace(path, music).first;
    }
    applyMusicVolume();
    Mix_PlayMusic(it->second, loop ? -1 : 1);
}

void AudioSdl::stopBackgroundMusic() {
    Mix_HaltMusic();
}

void AudioSdl::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void AudioSdl::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

void AudioSdl::playEffect(const std::string& file, float, float pan, float gain) {
    std::string path = resolve(file);
    if (path.empty()) {
        return;
    }
    auto it = effects_.find(path);
    if (it == effects_.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (chunk == nullptr) {
            log("Audio: cannot decode \"%s\": %s", file.c_str(), Mix_GetError());
            return;
        }
        it = effects_.emplace(path, chunk).first;
    }
    int channel = Mix_PlayChannel(-1, it->second, 0);
    if (channel < 0) {
        return;  // every channel busy: the effect is dropped
    }
    Mix_Volume(channel, mixerVolume(getEffectsVolume() * gain));
    const float right = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) / 2.0f;
    Mix_SetPanning(channel, static_cast<Uint8>((1.0f - right) * 254 + 0.5f),
                   static_cast<Uint8>(right * 254 + 0.5f));
}

void AudioSdl::applyMusicVolume() {
    Mix_VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
}

}  // namespace engine
