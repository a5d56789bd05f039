/*
 * Plays sounds through SDL_mixer, which is opened by open() and closed by the destructor. Both
 * play methods go through cached(), which resolves the file name and decodes a sound once; the
 * maps own the decoded data, and the mixer plays from it without a copy. That is why entries are
 * freed only at the end, after playback has been halted.
 */
#include "engine/platform/AudioSdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// The decoded sound of `file`, loaded by `decode` on first use and kept by full path; null
// (and a log line) when the file is missing or does not decode.
template <typename Sound, typename Decode>
Sound* cached(std::unordered_map<std::string, Sound*>& sounds, const std::string& file,
              Decode decode) {
    if (file.empty()) {
        return nullptr;
    }
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        log("Audio: no sound file \"%s\"", file.c_str());
        return nullptr;
    }
    auto it = sounds.find(path);
    if (it != sounds.end()) {
        return it->second;
    }
    // A failed decode is not remembered, so the next request for the file tries again and logs
    // again.
    Sound* sound = decode(path.c_str());
    if (sound == nullptr) {
        log("Audio: cannot decode \"%s\": %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    sounds.emplace(path, sound);
    return sound;
}

int mixerVolume(float volume) {
    // Scales to the mixer's whole-number range, 0 to 128, and rounds to nearest: 0.7 gives 89.6
    // and becomes 90.
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<AudioSdl> AudioSdl::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy driver counts as no device, so the caller falls back to the silent backend.
    // Leaving here undoes the subsystem start above, because no object exists whose destructor
    // would do it.
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    return std::unique_ptr<AudioSdl>(new AudioSdl());
}

AudioSdl::~AudioSdl() {
    // Halt first: a channel or the music stream still playing would read the data freed below. The
    // mixer closes after that, and SDL's audio subsystem last, in reverse order of open().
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
    Mix_Music* music = cached(music_, file, [](const char* path) {
        // By content, not by name: the name's extension need not match the data.
        return Mix_LoadMUS_RW(SDL_RWFromFile(path, "rb"), 1);
    });
    if (music == nullptr) {
        return;
    }
    applyMusicVolume();
    // The mixer takes -1 as endless looping and 1 as a single play.
    Mix_PlayMusic(music, loop ? -1 : 1);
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
    Mix_Chunk* chunk = cached(effects_, file, [](const char* path) { return Mix_LoadWAV(path); });
    if (chunk == nullptr) {
        return;
    }
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        return;  // every channel busy: the effect is dropped
    }
    // Set after the start because the channel number is known only then. The mixer keeps a
    // channel's volume between sounds, so it has to be set for every effect.
    Mix_Volume(channel, mixerVolume(getEffectsVolume() * gain));
    // Maps pan from -1..1 to a right share of 0..1. Pan 0 gives 127 on both sides, pan 1 gives
    // left 0 and right 254.
    const float right = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) / 2.0f;
    Mix_SetPanning(channel, static_cast<Uint8>((1.0f - right) * 254 + 0.5f),
                   static_cast<Uint8>(right * 254 + 0.5f));
}

void AudioSdl::applyMusicVolume() {
    Mix_VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
}

}  // namespace engine
