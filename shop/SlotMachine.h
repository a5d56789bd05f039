#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/PopBase.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Widget.h"

namespace engine {
class Button;
class ImageView;
class ScrollView;
class Sprite;
class Text;
}  // namespace engine

// The bonus pop-up a won battle may open: for 20 yuanbao three reels of prize symbols spin and
// stop one after another (at 4, 5 and 6 s); the player then takes the chosen reel's prize, or
// the triple prize when all three show the same symbol. A prize is fragments of a general, gold
// chests (goods item 6) or a gold multiplier, which goes back to the battle in
// "SLOTMACHINE_OVER" for the win pop-up to pay. Touching the background before the spin closes
// it with no multiplier. It spins once per opening, and however it closes it sends
// "SLOTMACHINE_OVER" once. Exempt from pauseAllChildren, so it runs over the paused battle.
class SlotMachine : public PopBase, public custom::Event {
  public:
    static constexpr int NORMAL_COST = 20;
    // The source number its yuanbao shortage prompt answers with.
    static constexpr int SHORTAGE_SOURCE = 1000;
    static constexpr int SHORTAGE_DEPTH = 2;
    static constexpr int YUANBAO_DEPTH = 100;
    static constexpr int REELS = 3;
    // Sprites of a reel that take part in its steps.
    static constexpr int RING = 7;

    // Mode 0 is the normal-stage prize table, the only one the game plays; any other mode gives
    // null, as does a layout that cannot be set up. `levelId` is the stage just won.
    static SlotMachine* create(int mode, int levelId);

    bool init(int mode, int levelId);

    // Builds the three reels, bottom first, from the symbols of a prize row.
    void addPrizeToScrollView(int rowId);

    // "buybutton": pays and spins.
    void startCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "beijing": closes with no prize, before the spin only.
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The speed schedule of each reel, every frame once the spin is paid.
    void update1(float dt);
    void update2(float dt);
    void update3(float dt);
    // One step of each reel at its current speed; each step starts the next when it ends.
    void slotmachine1Run();
    void slotmachine2Run();
    void slotmachine3Run();

    // The label of the symbol whose picture is the sprite's name; empty when none.
    std::string getPrizeName(engine::Sprite* sprite);
    // The reel windows, once every reel has stopped on results that are not all the same.
    void select1Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void select2Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void select3Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "receivebutton": grants the triple or the chosen prize and closes.
    void receivePrizeCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Grants the prize of the symbol with that picture, its triple prize when `triple`.
    void judgePrizeByName(const std::string& picture, bool triple);

    float getMultiplier() const { return multiplier_; }

  private:
    struct Reel {
        engine::ScrollView* window = nullptr;
        engine::Node* anchor = nullptr;  // "Node_1" to "Node_3"
        engine::Text* label = nullptr;   // "name1" to "name3"
        engine::Node* frame = nullptr;   // "xuanzhong1" to "xuanzhong3"
        std::vector<engine::Sprite*> sprites;
        // Every sprite a step brought into the window; the last is the reel's result.
        std::vector<engine::Sprite*> landed;
        engine::Vec2 home;
        float speed = 0;
        float threshold = 0;
        float elapsed = 0;
        size_t steps = 0;
    };

    void updateReel(int reel, float dt);
    void runReel(int reel);
    void stopped(int reel);
    void select(int reel, engine::Widget::TouchEventType type);
    std::string result(int reel) const;
    // Symbol 0 is a general the stage drops, or one of its chapter when it drops none.
    void setStageGeneral(int levelId);
    // The symbol (0 to 8) whose picture is `picture`, -1 when none.
    int symbolOf(const std::string& picture);
    // Sends the multiplier and slides out; later calls do nothing.
    void close();

    engine::Node* root_ = nullptr;
    engine::ImageView* background_ = nullptr;
    engine::Button* startButton_ = nullptr;
    engine::Button* receiveButton_ = nullptr;
    Reel reels_[REELS];
    float cellHeight_ = 0;
    int rowId_ = 1;
    int mode_ = 0;
    bool chosen_ = false;
    std::string chosenPicture_;
    float multiplier_ = 0;
    bool closed_ = false;
};
