#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/SkillButtons.h"
#include "core/Event.h"
#include "core/LibDate.h"
#include "engine/base/Size.h"
#include "engine/base/Variant.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class ProgressTimer;
}  // namespace engine

class Boss;
class Soldier;

// The battle's head-up display on "panel.csb", the battle scene layer's child "panel". It shows
// the stage curtain, hands over to the stage dialogue, counts down to "GAME_START", keeps the
// player's provisions, and carries the soldier buttons (waves are queued by taps and placed by
// the controller), the skill buttons with their cooldowns, the speed-up toggle and the mini-map.
// When the battle is decided it records the result and opens the slot machine or the result
// pop-up.
//
// It talks to the controller only by events. What it promises:
// - a tap queues a wave only when its provisions are paid, and only a queued wave is sent;
// - a skill button sends its skill once per cooldown; a silenced button takes no touches until
//   its own silence ends;
// - the first "GAME_RESULT" decides: the result is recorded once, one result pop-up opens, and the
//   battle is paused before it opens (so the pop-up and the slot machine keep their touches).
class BattleUI : public engine::Layer, public custom::Event, public SkillButtons {
  public:
    // How far the groups of controls stand outside the screen before the reveal.
    static constexpr float HIDDEN_OFFSET = 250.0f;
    // The scrolling battlefield's width, which the mini-map stands for.
    static constexpr float BATTLEFIELD_WIDTH = 2560.0f;
    static constexpr int DIALOGUE_Z = 10000;
    static constexpr int CURTAIN_Z = 95;
    static constexpr int RESULT_POP_Z = 300;
    static constexpr int SLOT_MACHINE_Z = 400;
    static constexpr int STARTING_PROVISIONS = 30;
    static constexpr float PROVISIONS_SECONDS = 1.6666666f;
    // Slots of the buttons: the chariot, then the main general and the four assistants.
    static constexpr int CHARIOT_SLOT = 1;
    static constexpr int FIRST_GENERAL_SLOT = 2;
    static constexpr int LAST_SLOT = 6;
    static constexpr float BUTTON_SPACING = 150.0f;
    // The guided first battle, which starts without the skills' opening cooldowns.
    static constexpr int GUIDED_BATTLE_PROGRESS = 2;

    static BattleUI* create();
    ~BattleUI() override;
    bool init() override;

    // The pause button's handler; the node's own pause stays as it is.
    using engine::Layer::pause;
    void pause(engine::Ref* sender, engine::Widget::TouchEventType type);

    // Soldier buttons: slot 1 the chariot's large soldier, 2 the main general's, 3 to 6 the
    // assistants'.
    void initJiabingBtn();
    void refreshJiabingBtn();
    void jiabing(engine::Ref* sender, engine::Widget::TouchEventType type);
    void addBing(int slot);

    void initBaoMu();
    void countDown();

    // Skill buttons: slot 1 the chariot's, 2 to 6 the generals'.
    void initSkillButtons();
    void skill(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The opening cooldown of every skill button.
    void gamestart();
    // Silences a general skill button drawn at random for `seconds`; the world position of its
    // cooldown ring (zero when there is no general button).
    engine::Vec2 useJinYanSkill(int seconds) override;

    void jiabei(engine::Ref* sender, engine::Widget::TouchEventType type);
    void initSettingText();

    void initMapListener();

    // For the guided battle: the pictures of the main general's soldier button and of the first
    // general skill button; null when there is none.
    engine::Node* getFirstJiaBingBtn();
    engine::Node* getFirstSkillBtn();

    int provisions() const { return provisions_; }

    // What a player sees of a button, for scripted players: where to tap, what its soldier costs
    // (0 on a skill button) and whether a tap acts now (a soldier button neither cooling down nor
    // waiting to send a wave; a skill button once the battle started, its ring empty).
    struct ButtonLook {
        engine::Widget* button = nullptr;
        int food = 0;
        bool ready = false;
    };
    // In their order on the screen: the chariot's first, then the main general's and the
    // assistants'.
    std::vector<ButtonLook> soldierButtonLooks() const;
    std::vector<ButtonLook> skillButtonLooks() const;

  private:
    struct SoldierButton {
        engine::Widget* button = nullptr;
        int slot = 0;
        int soldierId = 0;
        int food = 0;
        float cooldown = 0;
        int queued = 0;  // waves queued and not yet sent
        int tapped = 0;  // taps since the placing mode opened, shown on the button
        int wave = -1;   // the wave the button was last queued for
        int x = 0;       // the placing point, in whole points
        int y = 0;
        engine::ProgressTimer* ring = nullptr;
    };
    struct SkillButton {
        engine::Widget* button = nullptr;
        int slot = 0;
        int skillId = 0;
        int quality = 0;
        float cooldown = 0;
        bool busy = false;
        int silenceLeft = 0;
        engine::ProgressTimer* ring = nullptr;
    };

    // The owned-general id in a general's slot (2 to 6) of the line-up read at the build; 0 for
    // an empty slot. The main general's slot always gets its buttons.
    int generalIn(int slot) const;
    // The named child of `root` shows `text`, `picture` or is shown; nothing when it is missing.
    static void setAtlas(engine::Node* root, const std::string& name, const std::string& text);
    static void setImage(engine::Node* root, const std::string& name, const std::string& picture);
    static void showNamed(engine::Node* root, const std::string& name, bool visible);
    // A hidden radial ring of `picture` that runs backwards from full: a button's cooldown.
    static engine::ProgressTimer* cooldownRing(const std::string& picture);

    void reveal();
    void onResult(bool win);
    void onWin();
    void onLose();
    void openWinPop(float multiplier);
    // "text_0": the selected chariot's tokens needed, "/", `count` (a label no battle event
    // changes).
    void showTokens(int count);
    void tickProvisions();
    void showProvisions();
    void listenToTestPanel();
    void testSkill(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Decorates `button` as the soldier button of `slot` and keeps it.
    SoldierButton& addSoldierButton(engine::Widget* button, int slot,
                                    const engine::VariantMap& soldier, float ringScale);
    SkillButton& addSkillButton(engine::Widget* button, int slot, const engine::Vec2& ringAt,
                                float ringScale);
    SoldierButton* soldierButton(int slot);
    SkillButton* skillButtonOf(engine::Ref* sender);
    void startCooldown(SkillButton& button);
    void silenceTick(SkillButton& button);
    void moveFrame(float dx);

    custom::LibDate today_;
    engine::VariantMap lineup_;
    std::map<Soldier*, engine::Widget*> dots_;
    std::map<Boss*, engine::Widget*> bossMarkers_;
    int bossMarkerCount_ = 0;
    float mapOffset_ = 0;
    int wave_ = 0;
    std::vector<engine::Node*> topGroup_;
    std::vector<engine::Node*> bottomGroup_;
    std::vector<SoldierButton> soldierButtons_;
    std::vector<SkillButton> skillButtons_;  // the chariot's first, then the generals'
    bool win_ = false;                       // the battle was won
    bool decided_ = false;                   // the first "GAME_RESULT" came
    bool winOpened_ = false;                 // the win pop-up is open
    bool skillsEnabled_ = false;
    engine::Node* root_ = nullptr;
    int countdown_ = 1;
    int provisions_ = STARTING_PROVISIONS;
    int guideProgress_ = -1;
    engine::Size visible_;
    engine::Widget* dotTemplates_[2] = {nullptr, nullptr};  // blue (player), red (enemy)
    engine::Node* mapArea_ = nullptr;                       // "quyu"
    engine::Node* mapFrame_ = nullptr;                      // "kuang"
};
