#pragma once

#include "core/Event.h"
#include "core/PopBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
}  // namespace engine

// The battle's one pop-up, on "battlepop.csb": the pause panel, the quit confirmation, the win
// panel (which credits the slot machine's gold bonus when it is built) and the defeat panel. It
// carries every way out of a battle: resume, replay, the next stage, or back to the home scene
// (plain, or at general or chariot development after a defeat). Exempt from pauseAllChildren, so
// it works over the paused battle.
//
// Each way out that changes the scene acts once: a second tap while the scene is being replaced
// does nothing. Replay and the next stage check the stamina first and open the stamina pop-up when
// it is short.
class PopUp : public PopBase, public custom::Event {
  public:
    // 0 pause, 1 quit confirmation, 2 win, 3 defeat.
    using PopName = int;
    static constexpr PopName PAUSE = 0;
    static constexpr PopName QUIT = 1;
    static constexpr PopName WIN = 2;
    static constexpr PopName LOSE = 3;

    // Depths of the pop-ups opened over this one.
    static constexpr int STAMINA_DEPTH = 100;
    static constexpr int STAMINA_PROMPT_DEPTH = 200;
    static constexpr int YUANBAO_DEPTH = 100;

    // `multiplier` is the slot machine's gold multiplier (the win panel alone reads it);
    // `canGoNext` shows the win panel's "next"; `hideQuit` hides the pause panel's "quit". Null
    // when the layout cannot be set up.
    static PopUp* create(PopName kind, float multiplier, bool canGoNext, bool hideQuit);

    bool init() override;

    // Fills the win panel with the stage's gold and drops and credits the bonus.
    void initWinPanel();

    // Pause panel.
    void pause_quit(engine::Ref* sender, engine::Widget::TouchEventType type);
    void pause_goon(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Quit panel.
    void quit_yes(engine::Ref* sender, engine::Widget::TouchEventType type);
    void quit_no(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Win and defeat panels.
    void replay(engine::Ref* sender, engine::Widget::TouchEventType type);
    void next(engine::Ref* sender, engine::Widget::TouchEventType type);
    void main(engine::Ref* sender, engine::Widget::TouchEventType type);
    void lose_general(engine::Ref* sender, engine::Widget::TouchEventType type);
    void lose_chariot(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    PopUp(PopName kind, float multiplier, bool canGoNext, bool hideQuit);

    // Binds a button of `panel` to `handler`, with the pressed zoom; false when it is missing.
    bool bind(engine::Node* panel, const char* name,
              void (PopUp::*handler)(engine::Ref*, engine::Widget::TouchEventType));
    void listen();
    // Whether the stamina covers a battle of the current stage; opens the stamina pop-up when
    // it does not.
    bool enoughStamina();
    // Replaces the running scene; later ways out do nothing.
    void leaveFor(engine::Scene* scene);
    void leaveForHome(int mode);

    bool leaving_ = false;
    bool canGoNext_;
    bool hideQuit_;
    float multiplier_;
    PopName kind_;
    engine::Node* root_ = nullptr;
    engine::Node* pausePanel_ = nullptr;  // "zanting"
    engine::Node* quitPanel_ = nullptr;   // "tuichu"
    engine::Node* winPanel_ = nullptr;    // "shengli"
    engine::Node* losePanel_ = nullptr;   // "shibai"
};
