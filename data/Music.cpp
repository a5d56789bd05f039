/*
 * Resolves sound ids to file names and hands them to the audio engine. A play call first checks
 * the matching volume, then builds the name, and drops an empty one. The volumes sit in optionals,
 * filled from User on first use and overwritten by the keep functions. The last track name and the
 * playing flag together stop a repeated request from restarting music that is already on.
 */
#include "data/Music.h"

#include "data/User.h"
#include "engine/platform/Audio.h"

namespace data {

const char* const Music::prefix = "music";

namespace {

const char* const kMusic[] = {"mainbgm.mp3", "battlebgm.mp3"};

// Effects by id; 31 and 32 are built from their rotation counters instead.
const char* const kEffects[] = {"windows.wav",
                                "tips.mp3",
                                "noname.wav",
                                "bingshuang.mp3",
                                "chariotcome.mp3",
                                "chariotshoot.mp3",
                                "dici.mp3",
                                "egui.mp3",
                                "huben.mp3",
                                "jianyi.mp3",
                                "kuangfeng.mp3",
                                "leidian.mp3",
                                "lieyan.mp3",
                                "lijian.mp3",
                                "manli.mp3",
                                "nuji.mp3",
                                "nuyu.mp3",
                                "nuyudone.mp3",
                                "sheshui.mp3",
                                "tianhuo.mp3",
                                "tianhuodone.mp3",
                                "tianyi.mp3",
                                "dici.mp3",
                                "wushuang.mp3",
                                "yuanjun.mp3",
                                "shoot.ogg",
                                "hurt.mp3",
                                "touch.mp3",
                                "skill1.mp3",
                                "skill2.mp3",
                                "dead.mp3",
                                "",
                                "",
                                "cheshoot.mp3",
                                "checome.mp3"};

// The position in the table is the effect id, so the order must match Music::Effect. The empty
// entries at 31 and 32 hold those places, keeping cheshoot at 33 and checome at 34.
constexpr int kEffectCount = sizeof kEffects / sizeof kEffects[0];
constexpr int kHitEffect = 31;
constexpr int kAttackEffect = 32;
constexpr int kHitVariants = 4;
constexpr int kAttackVariants = 3;

}  // namespace

std::string Music::getBGMStringByEnum(int id) {
    if (id < 0 || id >= static_cast<int>(sizeof kMusic / sizeof kMusic[0])) {
        return "";
    }
    return kMusic[id];
}

std::string Music::getSoundEffectStringByEnum(int id) {
    if (id == kHitEffect) {
        // Names count from 1 and the counter from 0: a turn of 3 gives jizhong4.mp3, then wraps to
        // 0 for jizhong1.mp3.
        std::string name = "jizhong" + std::to_string(hitTurn_ + 1) + ".mp3";
        hitTurn_ = (hitTurn_ + 1) % kHitVariants;
        return name;
    }
    if (id == kAttackEffect) {
        std::string name = "gongji" + std::to_string(attackTurn_ + 1) + ".mp3";
        attackTurn_ = (attackTurn_ + 1) % kAttackVariants;
        return name;
    }
    if (id < 0 || id >= kEffectCount) {
        return "";
    }
    return kEffects[id];
}

int Music::getBGMVolume() {
    // An empty optional means not read yet. A stored 0 counts as read, so a muted player causes no
    // further reads.
    if (!bgm_) {
        bgm_ = User::getInstance()->getBGM();
    }
    return *bgm_;
}

int Music::getSEVolume() {
    if (!se_) {
        se_ = User::getInstance()->getSE();
    }
    return *se_;
}

void Music::playBGM(int id) {
    // A request made at volume 0 is not remembered; the caller has to ask again once the volume is
    // raised.
    if (getBGMVolume() == 0) {
        return;
    }
    std::string name = getBGMStringByEnum(id);
    // An unknown id has no file: asking the audio engine for "" would only fail there.
    if (name.empty() || (name == lastMusic_ && playing_)) {
        return;
    }
    playing_ = true;
    lastMusic_ = name;
    engine::Audio::getInstance()->playBackgroundMusic(name, true);
}

void Music::playEffect(int id) {
    // Leaving before the name is built keeps the rotation counters still while effects are muted.
    if (getSEVolume() == 0) {
        return;
    }
    std::string name = getSoundEffectStringByEnum(id);
    if (name.empty()) {
        return;
    }
    engine::Audio::getInstance()->playEffect(name, 1.0f, 0.0f, 1.0f);
}

void Music::stopBGM() {
    // Without this, playBGM would take the same track for one still running and not start it
    // again.
    playing_ = false;
    engine::Audio::getInstance()->stopBackgroundMusic();
}

// The playing flag stays set, so playBGM with the paused track's id does nothing; resumeBGM
// continues it.
void Music::pauseBGM() {
    engine::Audio::getInstance()->pauseBackgroundMusic();
}
void Music::resumeBGM() {
    engine::Audio::getInstance()->resumeBackgroundMusic();
}

}  // namespace data
