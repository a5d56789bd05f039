#pragma once

#include <optional>
#include <string>

#include "data/Singleton.h"

namespace data {

// Background music and sound effects by id; callers never pass file names. Music plays only
// while the player's music volume (`bgm`) is not 0, effects only while `se` is not 0. The two
// volumes are read from the player's settings once and kept: data::User tells every volume it
// stores, so an effect played on every hit asks no database.
class Music : public Singleton<Music> {
    friend class Singleton<Music>;

  public:
    // The music folder; it is also a search path, so file names are passed without it.
    static const char* const prefix;

    void playBGM(int id);
    void playEffect(int id);
    void stopBGM();
    void pauseBGM();
    void resumeBGM();
    // File name of an id; empty for an unknown id. Effects 31 and 32 rotate through their
    // variants, so each call for them advances a counter.
    std::string getBGMStringByEnum(int id);
    std::string getSoundEffectStringByEnum(int id);
    void async() {}

    // The volumes in percent as stored in the player's settings.
    int getBGMVolume();
    int getSEVolume();
    // Called by data::User once it has stored a volume.
    void keepBGMVolume(int v) { bgm_ = v; }
    void keepSEVolume(int v) { se_ = v; }

  private:
    Music() = default;

    std::optional<int> bgm_;
    std::optional<int> se_;
    std::string lastMusic_;
    bool playing_ = false;
    int hitTurn_ = 0;
    int attackTurn_ = 0;
};

}  // namespace data
