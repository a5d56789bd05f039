/*
 * Connects two sliders to the audio engine and to the player's stored volumes. init puts the
 * stored values on the sliders and then gives each slider two listeners. The slider event sets the
 * engine's volume and the shown percent during a drag; the touch event writes the value to
 * data::User once the touch is over. Both read the slider itself, so what is shown, heard and
 * stored comes from one source.
 */
#include "home/Setting.h"

#include <string>

#include "core/UIHelpers.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using engine::Slider;
using engine::Widget;

namespace {

constexpr int ROOT_DEPTH = 1;
// data::Music's id of the home scene's music.
constexpr int HOME_MUSIC = 0;

void showPercent(engine::Text* text, int percent) {
    text->setString(std::to_string(percent) + "%");
}

float volumeOf(Slider* slider) {
    // The cast comes before the division: 35 becomes 0.35, where dividing integers would give 0.
    return static_cast<float>(slider->getPercent()) / 100.0f;
}

// The touch on a slider is over, the finger lifted or the touch taken away.
bool isRelease(Widget::TouchEventType type) {
    // A cancelled touch counts too: the drag has already changed the volume heard, and without the
    // store data::User would keep the old one.
    return type == Widget::TouchEventType::ENDED || type == Widget::TouchEventType::CANCELED;
}

}  // namespace

Setting* Setting::create() {
    return engine::createWithInit<Setting>();
}

bool Setting::init() {
    if (!LayerBase::init()) {
        return false;
    }
    root_ = engine::LayoutLoader::createNode("youxishezhi3.csb");
    music_ = seekChildByNameWithRetType<Slider>(root_, "Slider_1");
    sound_ = seekChildByNameWithRetType<Slider>(root_, "Slider_2");
    musicPercent_ = seekChildByNameWithRetType<engine::Text>(root_, "yinyuedaxiao");
    soundPercent_ = seekChildByNameWithRetType<engine::Text>(root_, "yinxiaodaxiao");
    auto* close = seekChildByNameWithRetType<engine::Button>(root_, "gobackjia");
    // The layout is attached after this test, so the callbacks can use these pointers without
    // checking them.
    if (!music_ || !sound_ || !musicPercent_ || !soundPercent_ || !close) {
        return false;
    }
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_, ROOT_DEPTH, "Setting");

    data::User* user = data::User::getInstance();
    music_->setPercent(user->getBGM());
    // Read back from the slider and not from the user data, so the text matches the slider's
    // position.
    showPercent(musicPercent_, music_->getPercent());
    sound_->setPercent(user->getSE());
    showPercent(soundPercent_, sound_->getPercent());

    music_->addEventListener(
        [this](engine::Ref* sender, Slider::EventType type) { musicBtnCall(sender, type); });
    music_->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { musicTouchCall(sender, type); });
    sound_->addEventListener(
        [this](engine::Ref* sender, Slider::EventType type) { soundBtnCall(sender, type); });
    sound_->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { soundTouchCall(sender, type); });
    close->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { guanbiCallback(sender, type); });
    return true;
}

// Can run many times in one drag, so it leaves the stored volume to musicTouchCall.
void Setting::musicBtnCall(engine::Ref*, Slider::EventType type) {
    if (type != Slider::EventType::ON_PERCENTAGE_CHANGED) {
        return;
    }
    engine::Audio::getInstance()->setBackgroundMusicVolume(volumeOf(music_));
    showPercent(musicPercent_, music_->getPercent());
}

void Setting::soundBtnCall(engine::Ref*, Slider::EventType type) {
    if (type != Slider::EventType::ON_PERCENTAGE_CHANGED) {
        return;
    }
    engine::Audio::getInstance()->setEffectsVolume(volumeOf(sound_));
    showPercent(soundPercent_, sound_->getPercent());
}

void Setting::musicTouchCall(engine::Ref*, Widget::TouchEventType type) {
    if (!isRelease(type)) {
        return;
    }
    data::User* user = data::User::getInstance();
    // Must be read before setBGM overwrites it. With 0 stored and the finger lifted at 40, 40 is
    // stored and the home music starts; going from 40 to 60 only stores 60, with no restart.
    const bool wasSilent = user->getBGM() == 0;
    user->setBGM(music_->getPercent());
    if (wasSilent && music_->getPercent() > 0) {
        data::Music::getInstance()->playBGM(HOME_MUSIC);
    }
}

// Unlike the music, effects are played one by one as they occur, so raising them from 0 has
// nothing to start.
void Setting::soundTouchCall(engine::Ref*, Widget::TouchEventType type) {
    if (isRelease(type)) {
        data::User::getInstance()->setSE(sound_->getPercent());
    }
}

void Setting::guanbiCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(seekChildByName(root_, "gobackbutton"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    moveOut();
}
