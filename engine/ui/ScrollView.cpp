/*
 * Moves one inner container under a clipped window by jumps, timed scrolls and drags. These three
 * paths end in setInnerContainerPosition(), which moves the container and sends the scroll events;
 * resizing and cloning write the position directly and send none. Percents become corner positions
 * from the sizes current at the call. A jump, a new timed scroll or an accepted touch first stops
 * a running scroll, which would otherwise pull the container back on its next step.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/event/Touch.h"

namespace engine {

namespace {

// How far a touch begun on a child moves before the view takes it over for scrolling.
constexpr float kChildFocusCancelOffset = 10.0f;
const char* const kAutoScrollKey = "ScrollView.autoScroll";

// A coordinate of the inner container's corner kept between `lowest` and 0.
float withinScrollRange(float value, float lowest) {
    // The upper bound is applied last, so 0 wins should lowest ever be positive.
    return std::min(0.0f, std::max(lowest, value));
}

// Fast at first, then flattening out: 0 gives 0, 0.5 gives 0.96875 and 1 gives 1.
float quintEaseOut(float t) {
    const float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}

}  // namespace

ScrollView* ScrollView::create() {
    return createWithInit<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    inner_ = Layout::create();
    // Must be Layout's addChild: this class's own one forwards to inner_ and would add the
    // container to itself.
    Layout::addChild(inner_, 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setDirection(Direction direction) {
    direction_ = direction;
}

// A view 100 high showing the top of a 300 high container has y -200. Growing the container to 500
// gives y = -200 + 300 - 500 = -400, which is the new top position.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    const Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    const Size old = inner_->getContentSize();
    const Vec2 position = inner_->getPosition();
    inner_->setContentSize(grown);
    // Keep the top edge (and the left edge) where they were, within the scroll range.
    const Vec2 lowest = lowestInnerPosition();
    const float y = position.y + old.height - grown.height;
    inner_->setPosition(
        Vec2(withinScrollRange(position.x, lowest.x), withinScrollRange(y, lowest.y)));
}

// Does not clamp, so callers that must stay in range do it themselves. An edge event is sent on
// arrival at or past the edge, not while staying there, and SCROLLING follows any edge events.
// Setting the current position sends nothing.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    const Vec2 old = inner_->getPosition();
    if (position == old) {
        return;
    }
    inner_->setPosition(position);
    const Vec2 lowest = lowestInnerPosition();
    if (position.y <= lowest.y && old.y > lowest.y) {
        dispatchScrollEvent(EventType::SCROLL_TO_TOP);
    }
    if (position.y >= 0 && old.y < 0) {
        dispatchScrollEvent(EventType::SCROLL_TO_BOTTOM);
    }
    if (position.x >= 0 && old.x < 0) {
        dispatchScrollEvent(EventType::SCROLL_TO_LEFT);
    }
    if (position.x <= lowest.x && old.x > lowest.x) {
        dispatchScrollEvent(EventType::SCROLL_TO_RIGHT);
    }
    dispatchScrollEvent(EventType::SCROLLING);
}

void ScrollView::dispatchScrollEvent(EventType type) {
    if (scrollCallback_) {
        scrollCallback_(this, type);
    }
}

Vec2 ScrollView::lowestInnerPosition() const {
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    return Vec2(view.width - inner.width, view.height - inner.height);
}

float ScrollView::positionXForPercent(float percent) const {
    return lowestInnerPosition().x * percent / 100.0f;
}

// Turned round because y is lowest at the top: with a view of 100 and a container of 300, 0
// percent gives -200, 25 gives -150 and 100 gives 0.
float ScrollView::positionYForPercent(float percent) const {
    return lowestInnerPosition().y * (1.0f - percent / 100.0f);
}

// --- jumps

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0.0f);
}

void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100.0f);
}

void ScrollView::jumpToLeft() {
    jumpToPercentHorizontal(0.0f);
}

void ScrollView::jumpToRight() {
    jumpToPercentHorizontal(100.0f);
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(inner_->getPositionX(), positionYForPercent(percent)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(positionXForPercent(percent), inner_->getPositionY()));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(positionXForPercent(percent.x), positionYForPercent(percent.y)));
}

// --- animated scrolls

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    scrollToPercentVertical(0.0f, seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToPercentVertical(100.0f, seconds, attenuated);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    scrollToPercentHorizontal(0.0f, seconds, attenuated);
}

void ScrollView::scrollToRight(float seconds, bool attenuated) {
    scrollToPercentHorizontal(100.0f, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    scrollTo(Vec2(inner_->getPositionX(), positionYForPercent(percent)), seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    scrollTo(Vec2(positionXForPercent(percent), inner_->getPositionY()), seconds, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated) {
    scrollTo(Vec2(positionXForPercent(percent.x), positionYForPercent(percent.y)), seconds,
             attenuated);
}

// A scroll interrupted here sends no AUTOSCROLL_ENDED. The target is fixed now and is not
// recomputed if the container is resized while scrolling.
void ScrollView::scrollTo(const Vec2& target, float seconds, bool attenuated) {
    stopAutoScroll();
    // Finishes at once, which also keeps a zero duration out of the division in stepAutoScroll().
    // The end is reported even if the container was already at the target.
    if (seconds <= 0.0f) {
        setInnerContainerPosition(target);
        dispatchScrollEvent(EventType::AUTOSCROLL_ENDED);
        return;
    }
    autoScrolling_ = true;
    autoScrollStart_ = inner_->getPosition();
    autoScrollTarget_ = target;
    autoScrollDuration_ = seconds;
    autoScrollElapsed_ = 0.0f;
    autoScrollAttenuated_ = attenuated;
    schedule([this](float dt) { stepAutoScroll(dt); }, kAutoScrollKey);
}

void ScrollView::stepAutoScroll(float dt) {
    autoScrollElapsed_ += dt;
    float progress = std::min(1.0f, autoScrollElapsed_ / autoScrollDuration_);
    // Judged on elapsed time before easing, so the curve cannot end the scroll early.
    const bool done = progress >= 1.0f;
    if (autoScrollAttenuated_) {
        progress = quintEaseOut(progress);
    }
    // The last step takes the target itself, so rounding leaves no offset and the edge tests see
    // the exact edge.
    const Vec2 position =
        done ? autoScrollTarget_
             : autoScrollStart_ + (autoScrollTarget_ - autoScrollStart_) * progress;
    // Stopped before the events go out: a callback may start another scroll, which a later stop
    // would cancel.
    if (done) {
        stopAutoScroll();
    }
    setInnerContainerPosition(position);
    if (done) {
        dispatchScrollEvent(EventType::AUTOSCROLL_ENDED);
    }
}

void ScrollView::stopAutoScroll() {
    if (autoScrolling_) {
        autoScrolling_ = false;
        unschedule(kAutoScrollKey);
    }
}

// --- dragging

bool ScrollView::isScrollingTouch(const Touch* touch) {
    // Measures the straight distance from the start, not the path travelled. A finger that comes
    // back to within 10 units stops scrolling the view.
    return touch->getLocation().distance(touch->getStartLocation()) > kChildFocusCancelOffset;
}

// An axis the direction leaves out keeps its position unclamped. On the others, a container left
// past an edge by a jump returns into range on the next drag. Pushing against an edge leaves the
// position unchanged and so sends no event.
void ScrollView::dragBy(const Vec2& delta) {
    const Vec2 lowest = lowestInnerPosition();
    Vec2 position = inner_->getPosition();
    if (direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH) {
        position.x = withinScrollRange(position.x + delta.x, lowest.x);
    }
    if (direction_ == Direction::VERTICAL || direction_ == Direction::BOTH) {
        position.y = withinScrollRange(position.y + delta.y, lowest.y);
    }
    setInnerContainerPosition(position);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) {
        return false;
    }
    stopAutoScroll();
    return true;
}

// A touch on the view itself scrolls from its first movement; the 10 unit threshold applies to
// touches begun on children.
void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    dragBy(touch->getDelta());
}

// Handles touches that went down on a child. With touch disabled the view does not scroll and
// leaves them to Layout.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!isTouchEnabled()) {
        Layout::interceptTouchEvent(type, sender, touch);
        return;
    }
    switch (type) {
        case TouchEventType::BEGAN:
            touchBeganPosition_ = touch->getLocation();
            stopAutoScroll();
            break;
        case TouchEventType::MOVED:
            touchMovePosition_ = touch->getLocation();
            if (isScrollingTouch(touch)) {
                sender->setHighlighted(false);
                // Applies this move's delta alone, so the distance covered before the threshold is
                // not caught up: of three moves of 4 units in one direction, the first two do
                // nothing and the third, at 12, drags by 4.
                dragBy(touch->getDelta());
            }
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            touchEndPosition_ = touch->getLocation();
            break;
    }
}

// --- children

void ScrollView::addChild(Node* child, int localZOrder) {
    inner_->addChild(child, localZOrder);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Anything not in the container, null included, is left to Layout.
    if (child && child->getParent() == inner_) {
        inner_->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // Empties the container but keeps it, as the other methods use inner_ without a null check.
    inner_->removeAllChildrenWithCleanup(cleanup);
}

// --- size and cloning

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // The size may change before init() has made the container. Setting its own size again grows
    // it to a larger view and brings its position back into range.
    if (inner_) {
        setInnerContainerSize(inner_->getContentSize());
    }
}

Widget* ScrollView::createCloneInstance() const {
    return ScrollView::create();
}

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    const auto* view = static_cast<const ScrollView*>(model);
    direction_ = view->direction_;
    scrollCallback_ = view->scrollCallback_;
    // Written straight to the container, so the copied listener hears no scroll events from
    // cloning. A running scroll is not copied.
    inner_->setContentSize(view->inner_->getContentSize());
    inner_->setPosition(view->inner_->getPosition());
}

void ScrollView::copyClonedChildren(const Widget* model) {
    // The cast selects this class's getChildren(), which lists the container's children. The
    // container itself is not cloned, because the copy's init() has already made one.
    for (const Node* child : static_cast<const ScrollView*>(model)->getChildren()) {
        addClonedChild(child);
    }
}

}  // namespace engine
