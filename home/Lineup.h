#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/CurrencyBar.h"
#include "core/Event.h"
#include "core/LayerBase.h"
#include "engine/base/Variant.h"
#include "engine/base/Vec2.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventListenerTouchOneByOne;
class ImageView;
class Sprite;
class Text;
class Touch;
}  // namespace engine

// The line-up sub-screen: the player drags owned generals from a list of cards, or between the
// five slots (main and assistants 1 to 4), and every change is written through data::Lineup and
// comes back as "SET_LINEUP_SUCCESS" before the slots are redrawn. It also shows the currency
// bar, the chains over closed assistant slots, and carries four guided drags with a closing step
// that points at the back button. Owns source number 10 of the purchase pop-ups.
//
// Guarantees: a general is only ever written into an open slot, the main slot is never emptied,
// and a guided drag is shown only when its card and its target slot are there, so a guide can
// always be finished or left by the back button.
class Lineup : public LayerBase, public custom::Event {
  public:
    // Null when the layout lacks a node the screen needs.
    static Lineup* create();
    ~Lineup() override;

    bool init() override;
    // Builds the list of cards.
    void onEnter() override;

    // Redraws the five slots from the slot ids; nothing at all while the main slot is empty.
    void updateLineup();
    // direct: `value` into the text of "gold", "yuanbao" or "fold"; otherwise all three re-read.
    void updateUserRoleInfo(const std::string& key, int value, bool direct);
    // The data event listeners, then the guide step the marks call for.
    void initEventListener();

    // The plus buttons, the back button and the chains over slots 1 and 2.
    void increaseCoinButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void increasePowerButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void increaseTokenButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void gobackToMain(engine::Ref* sender, engine::Widget::TouchEventType type);
    void fallingLevelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

    // Drag and drop: picking up from a card or the guide handle, the screen's touch listener
    // (fixed priority -2, never swallowing) and the placement effect.
    void selectedItem(engine::Ref* sender, engine::ListView::EventType type);
    void linupTouch(engine::Ref* sender, engine::Widget::TouchEventType type);
    bool touchListenerBegan(engine::Touch* touch, engine::Event* event);
    void touchListenerMoved(engine::Touch* touch, engine::Event* event);
    void touchListenerEnded(engine::Touch* touch, engine::Event* event);
    void lineupAnimation(engine::Sprite* sprite);

    // Guide: the four drag steps, each true when it was built, and the closing step.
    bool NewHandLineup();
    bool NewHandSecondLineup();
    bool NewHandThirdLineup();
    bool NewHandForthLineup();
    void NewHandBack();

    // The list: entries loaded from the data model, one card per entry (its tag is its index).
    void createGeneralIcon();
    void jiazaiData(int index);
    void refreshData();
    void blinkIsvisibleTrue();
    void blinkIsvisibleFalse();
    void scrollornot(engine::Ref* sender, engine::ScrollView::EventType type);

  private:
    static constexpr int SLOTS = 5;  // main, assistants 1 to 4

    // Where a guided drag takes which card.
    struct DragStep {
        int entry;
        int slot;
        engine::Vec2 slotHoleScale;
        // The card's icon box the hole is placed from, and the hole's offset below it.
        engine::Node* iconBox;
        float holeDrop;
        // The first step's finger starts right of the screen's centre and sweeps left; the
        // others start beside the handle and move onto the target slot.
        bool sweepsFromCentre;
    };

    bool buildDragStep(const DragStep& step);
    // The guide handle takes touches: with the main guide ended, and whenever a drag step is
    // shown, which can only be completed through it.
    void enableHandle();
    void endDragStep();
    void loadEntries();
    void fillCard(engine::Widget* card, int index);
    engine::Widget* card(int index) const;
    bool hasEntry(int index) const { return index >= 0 && index < static_cast<int>(ids_.size()); }
    bool inLineup(int id) const;
    int slotState(int assistant) const;
    void readSlotIds();
    void pickUp(int index, const engine::Vec2& point, bool highlight);

    void dropFromList(const engine::Vec2& drop);
    void dropMainSlot(const engine::Vec2& drop);
    void dropAssistantSlot(int k, const engine::Vec2& drop);
    void placeInSlot(int slot, int id);
    void refreshLater();
    void floatText(const std::string& text, const engine::Vec2& world);
    // A node's position in its parent as a point of this screen.
    engine::Vec2 onScreen(engine::Node* node) const;

    engine::Node* root_ = nullptr;
    engine::ListView* list_ = nullptr;
    std::array<engine::Widget*, SLOTS> boxes_{};
    std::array<engine::Sprite*, SLOTS> portraits_{};
    std::array<engine::Text*, SLOTS> names_{};
    std::array<engine::Text*, SLOTS> levels_{};
    std::array<engine::Node*, SLOTS> soldierFrames_{};
    std::array<engine::ImageView*, SLOTS> soldierIcons_{};
    std::array<engine::Widget*, 4> chains_{};
    CurrencyBar currencyBar_;
    engine::Widget* handleFrame_ = nullptr;  // "Button_1"
    engine::Widget* handle_ = nullptr;       // "Image_23"

    std::array<int, SLOTS> slotIds_{};
    std::array<int, 4> slotStates_{};
    std::vector<int> ids_;
    std::vector<int> counts_;
    // The owned-general row behind each entry, so a card is filled without new queries.
    engine::VariantVector rows_;
    engine::Widget* template_ = nullptr;  // held
    int selected_ = 0;

    engine::Node* indicator_ = nullptr;
    engine::Vec2 indicatorStart_;
    engine::Vec2 firstItemPoint_;

    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    engine::EventListenerTouchOneByOne* guideListener_ = nullptr;
    bool firstGuide_ = false;
    bool secondGuide_ = false;
    bool mainGuideEnded_ = false;
};
