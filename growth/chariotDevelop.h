#pragma once

#include <string>
#include <utility>

#include "core/CurrencyBar.h"
#include "core/Event.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

// The growth hub's second tab: the six chariots as a carousel (swiped, or turned with two arrow
// buttons) that always shows the stored selected chariot, a panel with its data and exactly one
// of four offers (buy it, raise its level, raise its quality, or nothing at the top level), a
// currency bar with the shops, and a two-step guide for new players. Every purchase is paid by
// the data model in the unit that makes the change, at the price the panel shows; the screen
// only checks the balance first and redraws when the change is announced.
class chariotDevelop : public engine::Layer, public custom::Event {
  public:
    static chariotDevelop* create();
    ~chariotDevelop() override;

    bool init() override;
    void initEventListener();

    // The carousel around chariot `cid`, shown in `quality`; the others in their own quality.
    void loadChariotImage(int cid, int quality);
    // Fills the panel and keeps the prices it shows.
    void getSelectedChariotData(int cid);
    void updateLeftRightRow();
    void updateLandian(int cid);

    void turnButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The swipe: claims touches that begin on the carousel, never swallows them.
    bool touchListenerBegan(engine::Touch* touch, engine::Event* event);
    void touchListenerMoved(engine::Touch* touch, engine::Event* event);
    void touchListenerEnded(engine::Touch* touch, engine::Event* event);

    // one: writes `value` into the text of `name` ("gold", "fold", "yuanbao"); otherwise reads
    // all three balances from the data model.
    void updateUserRoleInfo(const std::string& name, int value, bool one);
    void increaseCoinButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void increasePowerButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void increaseTokenButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

    void buyChariodCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void upButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void directupButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void developButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void directdevelopButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // After a level or quality change of the chariots.
    void updateChariotData();
    void developChariotData();

    // The guide: step 1 points at the direct upgrade button, step 2 at the back button.
    void NewHandChariotDevelop();
    void newHandBack();

    // What the panel offers for the selected chariot.
    enum class Offer { Buy, Upgrade, Develop, Full };

  private:
    chariotDevelop() = default;

    engine::Node* find(const std::string& name) const;
    void closeCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Chariot `cid` in `quality` added to the carousel; null when its layout is missing.
    engine::Node* addCard(int cid, int quality);
    engine::Node* card(int cid) const;
    // The shown chariot and the neighbour a drag of `dx` brings in; nulls when none lies that
    // way.
    std::pair<engine::Node*, engine::Node*> dragged(float dx) const;
    // Where the shown chariot stands, and where a turn sends the one leaving.
    engine::Vec2 centre() const;
    engine::Vec2 aside(bool right) const;
    // The stored selection becomes `cid`, and the panel, arrows and dots follow.
    void select(int cid);
    void setTurnable(bool touchable);
    // `levels` more levels for `price` gold, or the gold prompt.
    void buyLevels(int levels, int price);
    void sparkle();
    // A guide step's veil with a hole cut by `stencil` over `target`, and its finger.
    void showGuide(engine::Node* target, engine::Node* stencil, const engine::Vec2& fingerOffset);
    void removeGuideFilter();

    engine::Node* root_ = nullptr;
    engine::Node* dipan_ = nullptr;
    engine::Node* leftArrow_ = nullptr;
    engine::Node* rightArrow_ = nullptr;
    engine::Widget* leftButton_ = nullptr;
    engine::Widget* rightButton_ = nullptr;
    engine::EventListenerTouchOneByOne* swipe_ = nullptr;
    CurrencyBar currencyBar_;

    // The panel as last filled: its offer, the chariot's level and quality, its prices.
    Offer offer_ = Offer::Buy;
    int level_ = 1;
    int quality_ = 1;
    int upgradeCost_ = 0;
    int directCost_ = 0;
    int developGold_ = 0;
    int directDevelopYuanbao_ = 0;
    // Set only while this screen's own purchase runs, so its toast and report follow only it.
    bool buying_ = false;

    // The guide: marks 13 and 17 as they were at creation, the level-ups seen since, and the
    // running step's touch filter.
    bool guideMarked_ = false;
    bool mainGuideRunning_ = false;
    int upgrades_ = 0;
    engine::EventListenerTouchOneByOne* guideFilter_ = nullptr;
};
