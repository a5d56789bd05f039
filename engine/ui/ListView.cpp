/*
 * Lays out the widgets of a scroll view's inner container in one row or column and reports which
 * one is touched. items_ holds the order and a reference to each item, and items() drops those
 * that have left the container, so code should go through it before trusting the list. Changes to
 * items, margin, gravity, direction or size end in refreshView(), which sizes the container and
 * positions the items. Touches come either through an item's own handling, in
 * interceptTouchEvent(), or directly to the list, in onTouchBegan() and onTouchEnded().
 */
#include "engine/ui/ListView.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/event/Touch.h"

namespace engine {

ListView* ListView::create() {
    return createWithInit<ListView>();
}

ListView::~ListView() {
    // Gives back the reference that addChild() took on each item still listed.
    for (Widget* item : items_) {
        item->release();
    }
}

bool ListView::init() {
    if (!ScrollView::init()) {
        return false;
    }
    setGravity(Gravity::LEFT);
    return true;
}

// --- items

void ListView::addChild(Node* child, int localZOrder) {
    // The base class goes first because the parent it assigns decides whether the child is an
    // item. Children that are not widgets, or that land outside the inner container, are not
    // listed.
    ScrollView::addChild(child, localZOrder);
    auto* item = dynamic_cast<Widget*>(child);
    if (item && child->getParent() == getInnerContainer() &&
        std::find(items_.begin(), items_.end(), item) == items_.end()) {
        items_.push_back(item);
        // The list's own reference keeps the pointer valid after the item is removed elsewhere, so
        // items() can still ask for its parent.
        item->retain();
        refreshView();
    }
}

void ListView::removeChild(Node* child, bool cleanup) {
    ScrollView::removeChild(child, cleanup);
    // The removed child no longer has the inner container as parent, so the items() call in
    // refreshView() unlists and releases it.
    refreshView();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    curSelectedIndex_ = -1;
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    refreshView();
}

const std::vector<Widget*>& ListView::items() const {
    // An item that left the inner container, however it left, is no item any more.
    for (size_t i = items_.size(); i-- > 0;) {
        if (items_[i]->getParent() != getInnerContainer()) {
            items_[i]->release();
            items_.erase(items_.begin() + static_cast<ssize_t>(i));
        }
    }
    return items_;
}

void ListView::pushBackCustomItem(Widget* item) {
    addChild(item);
}

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    // Adding appends the item and takes the reference; the code below only moves the pointer, so
    // the count stays right.
    addChild(item);
    items();
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) {
        return;
    }
    items_.erase(it);
    // Clamped after the erase, so the bounds count the other items only: with three others, index
    // 9 becomes 3 and -2 becomes 0.
    const ssize_t at = std::min<ssize_t>(std::max<ssize_t>(index, 0), items_.size());
    items_.insert(items_.begin() + at, item);
    refreshView();
}

void ListView::removeItem(ssize_t index) {
    if (Widget* item = getItem(index)) {
        removeChild(item);
    }
}

void ListView::removeLastItem() {
    // An empty list gives index -1, for which getItem() returns null and nothing is removed.
    removeItem(static_cast<ssize_t>(items().size()) - 1);
}

void ListView::removeAllItems() {
    removeAllChildren();
}

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || index >= static_cast<ssize_t>(items().size())) {
        return nullptr;
    }
    return items_[index];
}

ssize_t ListView::getIndex(const Widget* item) const {
    const std::vector<Widget*>& all = items();
    auto it = std::find(all.begin(), all.end(), item);
    return it == all.end() ? -1 : it - all.begin();
}

void ListView::setItemsMargin(float margin) {
    itemsMargin_ = margin;
    refreshView();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    refreshView();
}

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    refreshView();
}

// Sums the item lengths along the scroll axis, sizes the inner container, then places each item by
// its corner. Any direction but HORIZONTAL is laid out as a column.
void ListView::refreshView() {
    const bool vertical = getDirection() != Direction::HORIZONTAL;
    items();
    float total = 0.0f;
    for (const Widget* item : items_) {
        const Size& size = item->getContentSize();
        total += vertical ? size.height : size.width;
    }
    if (!items_.empty()) {
        // Margins lie only between items, and the check keeps an empty list from subtracting one
        // from an unsigned zero.
        total += itemsMargin_ * static_cast<float>(items_.size() - 1);
    }
    const Size& view = getContentSize();
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    const Size& inner = getInnerContainerSize();

    // A column starts at the top and works down because y grows upwards. With heights 30 and 50,
    // margin 10 and an inner height of 90, the corners are at y 60 and 0.
    float along = vertical ? inner.height : 0.0f;
    for (Widget* item : items_) {
        const Size& size = item->getContentSize();
        Vec2 corner;
        if (vertical) {
            along -= size.height;
            corner.y = along;
            along -= itemsMargin_;
            // A gravity meant for the other axis matches neither test and leaves the item at the
            // left edge, or at the bottom edge in a row.
            if (gravity_ == Gravity::RIGHT) {
                corner.x = inner.width - size.width;
            } else if (gravity_ == Gravity::CENTER_HORIZONTAL) {
                corner.x = (inner.width - size.width) / 2;
            }
        } else {
            corner.x = along;
            along += size.width + itemsMargin_;
            if (gravity_ == Gravity::TOP) {
                corner.y = inner.height - size.height;
            } else if (gravity_ == Gravity::CENTER_VERTICAL) {
                corner.y = (inner.height - size.height) / 2;
            }
        }
        // Positions refer to the anchor point, so the corner is shifted by the anchor's share of
        // the size.
        const Vec2& anchor = item->getAnchorPoint();
        item->setPosition(
            Vec2(corner.x + anchor.x * size.width, corner.y + anchor.y * size.height));
    }
}

// --- selection

void ListView::selectedItemEvent(EventType type) {
    if (listViewCallback_) {
        listViewCallback_(this, type);
    }
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    ScrollView::interceptTouchEvent(type, sender, touch);
    if (!isTouchEnabled() || type == TouchEventType::MOVED || type == TouchEventType::CANCELED) {
        return;
    }
    // The sender may be nested deep inside an item, so the walk climbs to the ancestor directly
    // under the inner container. If there is none, the selected index keeps its value.
    for (Node* node = sender; node; node = node->getParent()) {
        if (node->getParent() == getInnerContainer()) {
            curSelectedIndex_ = getIndex(dynamic_cast<Widget*>(node));
            break;
        }
    }
    // An ending touch is reported only if the sender is still highlighted.
    if (sender->isHighlighted()) {
        selectedItemEvent(type == TouchEventType::BEGAN ? EventType::ON_SELECTED_ITEM_START
                                                        : EventType::ON_SELECTED_ITEM_END);
    }
}

bool ListView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) {
        return false;
    }
    touchOnItem_ = false;
    const std::vector<Widget*>& all = items();
    // The first hit in list order wins where items overlap.
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->hitTest(touch->getLocation())) {
            touchOnItem_ = true;
            curSelectedIndex_ = static_cast<ssize_t>(i);
            selectedItemEvent(EventType::ON_SELECTED_ITEM_START);
            break;
        }
    }
    return true;
}

void ListView::onTouchEnded(Touch* touch, Event* event) {
    // Worked out before the base class handles the end of the touch, so that its handling cannot
    // change the highlight or scrolling state being asked about.
    const bool onItem = touchOnItem_ && isHighlighted() && !isScrollingTouch(touch);
    touchOnItem_ = false;
    ScrollView::onTouchEnded(touch, event);
    if (onItem) {
        selectedItemEvent(EventType::ON_SELECTED_ITEM_END);
    }
}

// --- size and cloning

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    refreshView();
}

Widget* ListView::createCloneInstance() const {
    return ListView::create();
}

void ListView::copySpecialProperties(const Widget* model) {
    ScrollView::copySpecialProperties(model);
    const auto* list = static_cast<const ListView*>(model);
    itemsMargin_ = list->itemsMargin_;
    gravity_ = list->gravity_;
    // The clone reports to the same listener, which can tell the lists apart by the sender.
    listViewCallback_ = list->listViewCallback_;
}

}  // namespace engine
