#pragma once

#include <memory>
#include <string>

namespace engine {

// Music and sound effects by file name (looked up through FileUtils). The instance is chosen
// on first use: SDL2_mixer when an audio device opens, else a silent backend that records
// what was asked (also under SDL's dummy driver, which is what tests run with).
class Audio {
  public:
    static Audio* getInstance();
    // Closes the backend; the next getInstance() chooses again.
    static void destroyInstance();

    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    virtual ~Audio() = default;

    // Replaces whatever music plays.
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    // Stops the music; its data stays loaded.
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // Plays an effect once. Pan runs from -1 (left) to 1 (right); gain scales the effects
    // volume.
    virtual void playEffect(const std::string& file, float pitch, float pan, float gain) = 0;

    // Volumes from 0 to 1; values outside are clamped.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

  protected:
    Audio() = default;
    virtual void applyMusicVolume() = 0;

  private:
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
