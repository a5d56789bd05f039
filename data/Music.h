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
    // Effect ids, named after their files; most buttons play NONAME on release.
    enum Effect : int {
        WINDOWS = 0,
        TIPS = 1,
        NONAME = 2,
        BINGSHUANG = 3,
        CHARIOTCOME = 4,
        CHARIOTSHOOT = 5,
        DICI = 6,
        EGUI = 7,
        HUBEN = 8,
        JIANYI = 9,
        KUANGFENG = 10,
        LEIDIAN = 11,
        LIEYAN = 12,
        LIJIAN = 13,
        MANLI = 14,
        NUJI = 15,
        NUYU = 16,
        NUYUDONE = 17,
        SHESHUI = 18,
        TIANHUO = 19,
        TIANHUODONE = 20,
        TIANYI = 21,
        DICI_AGAIN = 22,  // the same file as DICI
        WUSHUANG = 23,
        YUANJUN = 24,
        SHOOT = 25,
        HURT = 26,
        TOUCH = 27,
        SKILL1 = 28,
        SKILL2 = 29,
        DEAD = 30,
        JIZHONG = 31,  // jizhong1 to jizhong4 in turn
        GONGJI = 32,   // gongji1 to gongji3 in turn
        CHESHOOT = 33,
        CHECOME = 34,
    };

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
