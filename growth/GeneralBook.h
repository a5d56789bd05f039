#pragma once

#include <string>

#include "core/CurrencyBar.h"
#include "core/Event.h"
#include "core/LayerBase.h"
#include "engine/base/Variant.h"
#include "engine/base/Vec2.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "growth/GrowthShops.h"

namespace engine {
class ListView;
}  // namespace engine

// The growth hub's fourth tab, the generals' catalogue: one icon for each general the player
// holds, or once held, fragments of (highest gid first, seven to a row) with the fragments owned
// and the number a compose takes, and the currency bar with its shops. Tapping an icon opens the
// general's detail pop-up, which composes, sells fragments and starts drop stages; the icon it
// was opened from follows each compose and sale. Every value shown comes from the data model.
class GeneralBook : public LayerBase, public custom::Event {
  public:
    static constexpr int ICONS_PER_ROW = 7;

    static GeneralBook* create();
    bool init() override;

    // Fills the list with the rows and icons, then tells the hub the screen is built.
    void createGeneralIcon();
    void initEventListener();

    void selectIcon(engine::Ref* sender, engine::Widget::TouchEventType type, int gid);
    void scrollornot(engine::Ref* sender, engine::ScrollView::EventType type);

    void goBackCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void increaseCoinButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void increasePowerButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void increaseTokenButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

    // fromEvent: writes `amount` into the counter of `name` ("gold", "yuanbao", "fold"; any
    // other name is ignored); otherwise reads all three balances from the data model.
    void updateUserRoleInfo(const std::string& name, int amount, bool fromEvent);

  private:
    GeneralBook();

    engine::Node* find(const std::string& name) const;
    // The icon last tapped, as a compose or sale in its pop-up left it.
    void refreshSelected(const engine::VariantMap& outcome);

    engine::Node* root_ = nullptr;
    engine::ListView* list_ = nullptr;
    CurrencyBar currencyBar_;
    GrowthShops shops_;
    engine::Node* indicator_ = nullptr;
    engine::Vec2 indicatorStart_;
    engine::Vec2 firstRowStart_;
    engine::VariantVector fragments_;
    int selected_ = 0;
    // Never set: a compose from the catalogue always costs its price.
    bool freeCompose_ = false;
};
