#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

// A scroll view whose widget children are items lined up in order: from the top down
// (vertical) or from the left (horizontal), with the items margin between neighbours, placed
// across by the gravity. The inner container is sized to hold them all. Every change of the
// items lines them up again at once; refreshView() does it after an item changed its size or
// left the list by other means (an item removing itself is no longer an item).
//
// A touch that goes down on an item (on the item or on a widget inside it, or on the list over
// an item) makes that item the current selection and reports ON_SELECTED_ITEM_START; lifting
// the finger on it without having scrolled reports ON_SELECTED_ITEM_END. Selection needs the
// list to be touch-enabled.
class ListView : public ScrollView {
  public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START = 0, ON_SELECTED_ITEM_END = 1 };
    using ListViewCallback = std::function<void(Ref* sender, EventType type)>;

    static ListView* create();

    ~ListView() override;
    bool init() override;

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem();
    void removeAllItems();
    // Null outside the items.
    Widget* getItem(ssize_t index) const;
    const std::vector<Widget*>& getItems() const { return items(); }
    // -1 when not an item.
    ssize_t getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    void setDirection(Direction direction) override;

    // -1 until a touch selects an item.
    ssize_t getCurSelectedIndex() const { return curSelectedIndex_; }
    void addItemEventListener(const ListViewCallback& callback) { listViewCallback_ = callback; }

    void refreshView();

    // A widget added as a child becomes the last item.
    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

  protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

  private:
    void selectedItemEvent(EventType type);
    // The items, once those that left the list are dropped.
    const std::vector<Widget*>& items() const;

    // Each retained, so that one taken out by other means can still be recognised and dropped.
    mutable std::vector<Widget*> items_;
    float itemsMargin_ = 0.0f;
    Gravity gravity_ = Gravity::LEFT;
    ssize_t curSelectedIndex_ = -1;
    // The touch on the list itself went down on an item.
    bool touchOnItem_ = false;
    ListViewCallback listViewCallback_;
};

}  // namespace engine
