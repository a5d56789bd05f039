#pragma once

#include <string>
#include <unordered_map>

#include "core/CurrencyBar.h"
#include "core/Event.h"
#include "engine/base/Variant.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "growth/GrowthShops.h"

namespace engine {
class EventListenerTouchOneByOne;
class ListView;
}  // namespace engine

// The growth hub's combination-skill tab: one row per combination skill with the level its next
// activation reaches, that level's description, gold and member generals (owned and required),
// and a button that opens the upgrade pop-up once every member is owned often enough. The data
// model does the upgrade; this screen redraws its rows or explains a refusal. A member opens his
// card. While the main guide's collection step is pending, a first visit walks the player
// through one free upgrade of the skill 111200 and back to the home scene.
//
// An activation button carries its own skill and the upgrade's toast rises from the button that
// opened the pop-up, so neither depends on which row was touched last.
class GeneralCollect : public engine::Layer, public custom::Event {
  public:
    static GeneralCollect* create();

    bool init() override;

    // Fills row `row` from skill `index` of the list; also redraws it.
    void addItemContent(engine::Node* row, int index);
    // Member slot: portrait face, name, quality frame and the counts of general `gid` that the
    // combination `cid` consumes `required` of.
    void loadfirstdata(int cid, int gid, int required, engine::Node* frame, engine::Node* holder,
                       engine::Node* nameText, engine::Node* requiredText, engine::Node* ownedText,
                       engine::Node* mask, engine::Node* separator);
    // An activation button of skill `seid`: the upgrade pop-up, or the gold prompt when short.
    void activeCollectCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int seid);
    // A member: his card.
    void selectIcon(engine::Ref* sender, engine::Widget::TouchEventType type, int gid);
    void initEventListener();
    void scrollornot(engine::Ref* sender, engine::ScrollView::EventType type);

    void increaseCoinButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void increasePowerButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void increaseTokenButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // fromEvent: shows `amount` in the counter of `name` ("gold", "yuanbao", "fold"); otherwise
    // reads all three balances from the data model.
    void updateUserRoleInfo(const std::string& name, int amount, bool fromEvent);

    // The guide: the dialogue, then (0.4 s later, `updates`) the guided row under a veil with a
    // copy of its button; after the guided upgrade, `NewHandBack` leads to the back button.
    void NEWHANDGENERAL();
    void updates(float);
    void NewHandBack();

  private:
    GeneralCollect();

    engine::Node* find(const std::string& name) const;
    void goBackCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onUpgraded();
    void onRefused(const engine::VariantMap& lineupIds);
    // Reads the counts of every owned general and the level of every skill: the rows read them
    // many times over.
    void readPlayer();
    int owned(int gid) const;
    int levelOf(int seid) const;
    // The first touch of the row step, and each later one.
    void guardRow(const engine::Vec2& point);

    engine::Node* root_ = nullptr;
    CurrencyBar currencyBar_;
    GrowthShops shops_;
    engine::ListView* list_ = nullptr;
    engine::Node* indicator_ = nullptr;
    engine::Vec2 indicatorStart_;
    engine::Vec2 firstRowStart_;
    engine::VariantVector skills_;
    std::unordered_map<int, int> owned_;
    std::unordered_map<int, int> levels_;
    // The button that opened the upgrade pop-up, where its toast rises from.
    engine::Node* upgradeOpener_ = nullptr;

    // Guide.
    bool mainGuide_ = false;
    bool guideMode_ = false;
    int guidedIndex_ = -1;
    engine::Node* guidedRow_ = nullptr;
    engine::Node* dialogue_ = nullptr;
    engine::Node* copyButton_ = nullptr;
    engine::EventListenerTouchOneByOne* rowGuard_ = nullptr;
    int taps_ = 0;
};
