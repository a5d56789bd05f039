#pragma once

#include <vector>

#include "core/Event.h"
#include "core/SceneTools.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventListenerCustom;
class Scene;
}  // namespace engine

// The stage selection scene between the home scene and a battle: a strip of the ten stage cards
// of one chapter for the chosen difficulty, the chapter bar and the difficulty toggle. A card
// shows its stage's drops or, with enough stamina, starts its battle; the battle scene replaces
// this one when "GOTO_BATTLE" arrives. Also runs the stamina recovery and the stage step of the
// new player's guide.
//
// One start per scene: once a battle has been started, further starts do nothing, so two touches
// ending in one frame report one level start and build one battle scene.
class Level : public SceneTools, public custom::Event {
  public:
    static constexpr int NORMAL = 0;
    static constexpr int HARD = 1;
    static constexpr int CHAPTERS = 5;
    static constexpr int CARDS = 10;
    static constexpr int POP_DEPTH = 100;
    static constexpr int YUANBAO_POP_DEPTH = 200;

    // A new scene holding one create().
    static engine::Scene* createScene();
    // Null when its layout cannot be set up.
    static Level* create();

    Level() = default;
    ~Level() override;
    bool init() override;

    // Hard mode has no lock: both toggles always take touches.
    void refreshDifBtn();
    // Locks and unlocks the chapter buttons by the progress of the difficulty shown.
    void refreshStage();
    // The ten cards of the chapter shown: names, photos, open or locked.
    void refreshItems();
    // Marks the chapter shown in the chapter bar, then redraws the cards.
    void chooseStage();
    // Shows the strip, caption and toggle of the difficulty, then redraws.
    void chooseDifficulty();

    // A card's touch zone: starts its stage after 0.01 s, or opens the stamina pop-up when short.
    void battle(engine::Ref* sender, engine::Widget::TouchEventType type);
    // A card's "Button_1": the stage's drops.
    void tips(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "Button_1_on" to "Button_5_on".
    void button_stage(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "Button_normal", "Button_hard": switches to the difficulty of the button's tag.
    void button_difficulty(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "backjia": back to the home scene.
    void back(engine::Ref* sender, engine::Widget::TouchEventType type);

    // The guide overlay over normal card `stage` (1 to 10); a number without a card gives the
    // overlay's tap-anywhere hint alone.
    void NewHandGuide(int stage);

    int getDifficulty() const { return difficulty_; }
    int getChapter() const { return chapter_; }

  private:
    engine::Node* find(const std::string& name) const;
    // The strip of a difficulty, "normal" or "hard".
    engine::Node* strip(int difficulty) const;
    // Stage id of the last card the player can open: the next chapter's first once the tenth
    // stage of a chapter is won.
    int reachable() const;
    int progress() const;
    void scrollTo(int difficulty, int lastStage);
    void startChosenStage();

    std::vector<engine::EventListenerCustom*> dispatcherListeners_;
    int chosenStage_ = 0;
    int difficulty_ = NORMAL;
    int chapter_ = 1;
    engine::Node* root_ = nullptr;
    bool pressFeedback_ = false;
    int lastResult_ = 0;
    bool started_ = false;
};
