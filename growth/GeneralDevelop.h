#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/CurrencyBar.h"
#include "core/Event.h"
#include "engine/base/Variant.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "growth/GrowthShops.h"

namespace engine {
class ListView;
}  // namespace engine

// The growth hub's first tab: every general the player owns, duplicates of one general outside
// the line-up stacked in one row that unfolds into a row each, the chosen general in a detail
// panel with its two upgrade buttons (one level, or straight to the next multiple of 10), sales
// through the sale pop-up and a currency bar with the shops. A stack is always the generals of
// its gid outside the line-up; a line-up member has a row of its own that can be neither sold nor
// unfolded. Rows are found by the general's id (each row is tagged with it), so a sale or an
// upgrade always reaches the row it concerns. Upgrades are paid by the data model in the same
// unit that raises the level; every value shown comes from the data model.
class GeneralDevelop : public engine::Layer, public custom::Event {
  public:
    // One entry of the list: a whole row (a line-up member or a folded stack) or an unfolded
    // stack with a small row per general and the fold button.
    class Item : public engine::Layout {
      public:
        static Item* create(GeneralDevelop* owner, int gid);
        bool init() override;

        // The general shown on the whole row, and the stack an unfolded row shows.
        void setData(engine::Variant row);
        void setData2(engine::VariantVector stack);
        // Builds the row: whole (`count` generals stacked) or unfolded.
        void show(bool whole, int count);
        void showMultiSmallItem(bool whole, const engine::VariantMap& row, engine::Node* node,
                                int count);
        void showDetailInfo(const engine::VariantMap& row, engine::Node* node);
        // The row's level and fighting capacity after an upgrade of its general.
        void updateItemData(engine::Node* row);

        void selectedItem(engine::Ref* sender, engine::Widget::TouchEventType type,
                          engine::Node* row, int id);
        void salesGeneralCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int id);
        void unfoldCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int id,
                            int count);
        void foldCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int gid,
                          int count);

        void deleteSmallItem(int id);
        void deleteBigItem(int id);

        // The row (whole or small) of general `id` in this entry; null when it has none.
        engine::Node* rowOf(int id) const;
        bool isUnfolded() const;
        // After a sale of one of its small rows: the stack as it stands now, folded when one is
        // left; false when none is left.
        bool rebuildStack();

      private:
        Item(GeneralDevelop* owner, int gid) : owner_(owner), gid_(gid) {}
        // Forgets the ids its small rows were shown under.
        void forgetSmallRows();

        GeneralDevelop* owner_;
        int gid_;
        engine::VariantMap data_;
        engine::VariantVector stack_;
    };

    static GeneralDevelop* create();
    ~GeneralDevelop() override;

    bool init() override;
    void initEventListener();
    void updateList();
    void getSelectedGeneralData(int id);
    // A copy of the whole-row template (true) or of the unfolded-stack template.
    engine::Widget* getPattern(bool whole) const;
    Item* getItemByGID(int gid);
    void saleGeneral(int id);
    void scrollornot(engine::Ref* sender, engine::ScrollView::EventType type);
    // one: writes `value` into the text of `name` ("gold", "yuanbao", "fold"); otherwise reads
    // all three balances from the data model.
    void updateUserRoleInfo(const std::string& name, int value, bool one);

    void increaseCoinButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void increasePowerButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void increaseTokenButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

    void upgradeAnimation();
    void generalUpCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void generalDirectUpCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

    // The selection highlight of a row.
    void preItemIsVisible(engine::Node* row);
    void blinkIsvisibleTrue(engine::Node* row);

  private:
    GeneralDevelop();

    engine::Node* find(const std::string& name) const;
    void goBackCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Buys `levels` levels of the selected general for `price` gold, or opens the gold prompt.
    void buyLevels(int id, int levels, int price);
    void onUpgrade(int id);
    void onSale(int id);
    // The entry holding general `id`'s row; null when none does.
    Item* itemOf(int id) const;
    bool isLineupMember(int id) const;
    // A combination skill's level, read once: only the combination-skill tab changes it, and
    // this screen is gone while that tab is shown.
    int skillLevel(int seid);
    void forgetHighlight();
    static void dropId(std::vector<int>& ids, int id);

    engine::Node* root_ = nullptr;
    CurrencyBar currencyBar_;
    GrowthShops shops_;
    engine::ListView* list_ = nullptr;
    // Both retained while the screen exists.
    engine::Widget* rowTemplate_ = nullptr;
    engine::Widget* unfoldTemplate_ = nullptr;
    // Main general, assistants 1 to 4, as they were when the screen was built.
    std::vector<int> lineup_;
    engine::Node* highlighted_ = nullptr;
    std::vector<int> wholeIds_;
    std::vector<int> unfoldedIds_;
    engine::Node* indicator_ = nullptr;
    engine::Vec2 indicatorStart_;
    engine::Vec2 firstRowStart_;
    std::unordered_map<int, int> skillLevels_;
};
