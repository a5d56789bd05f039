#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine {

// A clipping window over an inner container that holds its children and scrolls by drag or on
// request. The inner container is at least as large as the view; with the inner container's
// bottom-left corner at (x, y), the view shows the top when y = view height - inner height and
// the bottom when y = 0, the left edge when x = 0. Percents: 0 is the top (or the left edge),
// 100 the bottom (or the right edge); jumps outside 0 to 100 go past the edge, drags stay
// within.
//
// Children added to the view go to the inner container, and getChildren() and the removals
// work on it. A drag that moves a touch begun on a child more than a few units scrolls the view
// and takes the highlight from the child, so its release counts as cancelled. Touch is on and
// clipping on from the start; the direction is vertical.
class ScrollView : public Layout {
  public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP = 0,
        SCROLL_TO_BOTTOM = 1,
        SCROLL_TO_LEFT = 2,
        SCROLL_TO_RIGHT = 3,
        SCROLLING = 4,
        AUTOSCROLL_ENDED = 5,
    };
    using ScrollViewCallback = std::function<void(Ref* sender, EventType type)>;

    static ScrollView* create();

    bool init() override;

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return inner_; }
    // Grown to the view's size where smaller; the top edge stays where it is.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return inner_->getContentSize(); }
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const { return inner_->getPosition(); }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);

    // Over `seconds`; attenuated scrolls slow down towards the end.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated);
    bool isAutoScrolling() const { return autoScrolling_; }
    void stopAutoScroll();

    void addEventListener(const ScrollViewCallback& callback) { scrollCallback_ = callback; }

    // --- the children of the inner container
    using Layout::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    const std::vector<Node*>& getChildren() const { return inner_->getChildren(); }
    size_t getChildrenCount() const { return inner_->getChildrenCount(); }
    Node* getChildByTag(int tag) const { return inner_->getChildByTag(tag); }
    Node* getChildByName(const std::string& name) const { return inner_->getChildByName(name); }

  protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedChildren(const Widget* model) override;
    void onSizeChanged() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void dispatchScrollEvent(EventType type);
    // The touch went far enough from where it began to scroll the view.
    static bool isScrollingTouch(const Touch* touch);

  private:
    // The inner container's corner when its top and right edges are on the view's: the low end
    // of the scroll range, whose high end is (0, 0).
    Vec2 lowestInnerPosition() const;
    // The inner container's position for percents of the scroll range.
    float positionXForPercent(float percent) const;
    float positionYForPercent(float percent) const;
    void scrollTo(const Vec2& target, float seconds, bool attenuated);
    void stepAutoScroll(float dt);
    void dragBy(const Vec2& delta);

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    ScrollViewCallback scrollCallback_;

    bool autoScrolling_ = false;
    Vec2 autoScrollStart_;
    Vec2 autoScrollTarget_;
    float autoScrollDuration_ = 0.0f;
    float autoScrollElapsed_ = 0.0f;
    bool autoScrollAttenuated_ = false;
};

}  // namespace engine
