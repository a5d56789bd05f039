/*
 * Turns raw touches into highlight changes, callbacks and clicks, keeps the content size in step
 * with what is shown, and copies widget trees. A touch enters at onTouchBegan, which accepts or
 * refuses it; later phases update highlighted_, climb the enclosing widgets and end in
 * releaseUpEvent or cancelUpEvent. Size changes end in onSizeChanged, where subclasses lay out
 * their parts. Cloning asks the model for a fresh instance, copies properties and then children,
 * recursing through cloneNode. Parts live outside the child list, so draw hands them colour,
 * opacity and transform itself.
 */
#include "engine/ui/Widget.h"

#include <typeinfo>

#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// Content size is not among these: a widget sets it from customSize_, and a plain node is given it
// in cloneNode.
void copyNodeProperties(const Node& from, Node& to) {
    to.setName(from.getName());
    to.setTag(from.getTag());
    to.setLocalZOrder(from.getLocalZOrder());
    to.setAnchorPoint(from.getAnchorPoint());
    to.setIgnoreAnchorPointForPosition(from.isIgnoreAnchorPointForPosition());
    to.setPosition(from.getPosition());
    to.setScale(from.getScaleX(), from.getScaleY());
    to.setRotation(from.getRotation());
    to.setVisible(from.isVisible());
    to.setOpacity(from.getOpacity());
    to.setColor(from.getColor());
    to.setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
    to.setCascadeColorEnabled(from.isCascadeColorEnabled());
}

// Widgets copy themselves; sprites and plain nodes are copied here with their children.
Node* cloneNode(const Node* node) {
    if (const auto* widget = dynamic_cast<const Widget*>(node)) {
        return widget->clone();
    }
    Node* copy = nullptr;
    // The type must match exactly: a dynamic_cast would also accept subclasses and copy them as
    // bare sprites. Other kinds give null, and their whole subtree is left out with them.
    if (typeid(*node) == typeid(Sprite)) {
        const auto* sprite = static_cast<const Sprite*>(node);
        Sprite* picture = Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
        picture->setFlippedX(sprite->isFlippedX());
        picture->setFlippedY(sprite->isFlippedY());
        copy = picture;
    } else if (typeid(*node) == typeid(Node)) {
        copy = Node::create();
        copy->setContentSize(node->getContentSize());
    } else {
        return nullptr;
    }
    copyNodeProperties(*node, *copy);
    for (const Node* child : node->getChildren()) {
        if (Node* childCopy = cloneNode(child)) {
            copy->addChild(childCopy, child->getLocalZOrder());
        }
    }
    return copy;
}

}  // namespace

Widget* Widget::create() {
    return createWithInit<Widget>();
}

Widget::Widget() = default;

Widget::~Widget() {
    // Unregistered first, as the listener's lambdas point at this widget. The releases match the
    // retains in setTouchEnabled and addPart.
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
    for (Node* part : parts_) {
        part->release();
    }
}

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    return true;
}

// --- touch

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    if (enabled) {
        // The listener is made on the first enabling and kept when touch is switched off, so later
        // switches only register or unregister it.
        if (!touchListener_) {
            touchListener_ = EventListenerTouchOneByOne::create();
            touchListener_->retain();
            touchListener_->setSwallowTouches(swallowTouches_);
            touchListener_->onTouchBegan = [this](Touch* t, Event* e) {
                return onTouchBegan(t, e);
            };
            touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
            touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
            touchListener_->onTouchCancelled = [this](Touch* t, Event* e) {
                onTouchCancelled(t, e);
            };
        }
        registerTouchListener();
    } else if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
    }
}

void Widget::registerTouchListener() {
    // Both setTouchEnabled and onEnter come here, and the check keeps a listener that is still
    // registered from being added twice.
    if (!touchListener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            touchListener_, this);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_) {
        touchListener_->setSwallowTouches(swallow);
    }
}

void Widget::onEnter() {
    Node::onEnter();
    // A clean-up (removal with clean-up, then a new parent) drops the node's listeners.
    if (touchEnabled_) {
        registerTouchListener();
    }
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    // onTouchMoved calls this on every move; the early return refreshes the look only when the
    // finger enters or leaves the widget.
    if (highlighted == highlighted_) {
        return;
    }
    highlighted_ = highlighted;
    onPressStateChanged();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in the node's own space takes rotation and scale into account, so the box is simply
    // (0, 0) to the content size.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (const Node* node = getParent(); node; node = node->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && widget->isClippingChildren() && !widget->hitTest(worldPoint)) {
            return false;
        }
        const auto* clipping = dynamic_cast<const ClippingNode*>(node);
        if (clipping && !clipping->isVisibleAt(worldPoint)) {
            return false;
        }
    }
    return true;
}

bool Widget::isAncestorsVisibleAndEnabled() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && !widget->isEnabled()) {
            return false;
        }
    }
    return true;
}

Vec2 Widget::getWorldPosition() const {
    return getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
}

Widget* Widget::getWidgetParent() const {
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            return widget;
        }
    }
    return nullptr;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    const Vec2& location = touch->getLocation();
    const bool hit = isAncestorsVisibleAndEnabled() && hitTest(location) &&
                     isClippingParentContainsPoint(location);
    if (!hit) {
        return false;
    }
    touchBeganPosition_ = location;
    // Highlight first, then the enclosing widgets, then the widget's own callback. Returning true
    // is what claims the later phases of the touch.
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    touchMovePosition_ = touch->getLocation();
    setHighlighted(hitTest(touchMovePosition_));
    propagateTouchEvent(TouchEventType::MOVED, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    touchEndPosition_ = touch->getLocation();
    propagateTouchEvent(TouchEventType::ENDED, touch);
    // Read after the propagation, so an enclosing widget that clears the highlight while handling
    // ENDED turns this release into a cancel, and before the next line clears it anyway.
    const bool onWidget = highlighted_;
    setHighlighted(false);
    if (onWidget) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    touchEndPosition_ = touch->getLocation();
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (!propagateTouchEvents_) {
        return;
    }
    if (Widget* parent = getWidgetParent()) {
        parent->interceptTouchEvent(type, this, touch);
    }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Passes on the original sender without looking at propagateTouchEvents_, which covers only a
    // widget's own touches. An override that skips this base call ends the climb.
    if (Widget* parent = getWidgetParent()) {
        parent->interceptTouchEvent(type, sender, touch);
    }
}

void Widget::pushDownEvent() {
    if (touchCallback_) {
        touchCallback_(this, TouchEventType::BEGAN);
    }
}

void Widget::moveEvent() {
    if (touchCallback_) {
        touchCallback_(this, TouchEventType::MOVED);
    }
}

void Widget::releaseUpEvent() {
    // The callbacks may replace themselves (or this widget's callbacks) while running.
    const TouchCallback touchCallback = touchCallback_;
    // Copied before ENDED is sent, so a touch callback that clears the click callback doesn't stop
    // this click.
    const ClickCallback clickCallback = clickCallback_;
    if (touchCallback) {
        touchCallback(this, TouchEventType::ENDED);
    }
    if (clickCallback) {
        clickCallback(this);
    }
}

void Widget::cancelUpEvent() {
    if (touchCallback_) {
        touchCallback_(this, TouchEventType::CANCELED);
    }
}

// --- size

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    // Applying the kept size again recomputes the content size for the new mode. If 200x50 was set
    // while ignoring and the text measures 80x24, the content size is 80x24 until ignoring stops
    // and then 200x50, unless updateContentSizeFromRenderer replaced the kept size meanwhile.
    setContentSize(customSize_);
}

void Widget::setContentSize(const Size& size) {
    // Stored first because the base getVirtualRendererSize returns customSize_, so a plain widget
    // gets the given size in either mode.
    customSize_ = size;
    Node::setContentSize(ignoreSize_ ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::updateContentSizeFromRenderer() {
    if (ignoreSize_) {
        // The size follows the picture, also once ignoring stops.
        customSize_ = getVirtualRendererSize();
        Node::setContentSize(customSize_);
    }
    // Also runs at a fixed size, since changed content must be fitted into the unchanged box.
    onSizeChanged();
}

void Widget::setSizePercent(const Vec2& percent) {
    sizePercent_ = percent;
    sizePercentEnabled_ = true;
}

void Widget::setPositionPercent(const Vec2& percent) {
    positionPercent_ = percent;
    positionPercentEnabled_ = true;
}

void Widget::updateSizeAndPosition(const Size& parentSize) {
    if (sizePercentEnabled_) {
        // For a parent of 400x300, a percent of (50, 10) gives 200x30. While ignoring, that is
        // only kept in customSize_.
        setContentSize(Size(parentSize.width * sizePercent_.x / 100.0f,
                            parentSize.height * sizePercent_.y / 100.0f));
    }
    if (positionPercentEnabled_) {
        setPosition(Vec2(parentSize.width * positionPercent_.x / 100.0f,
                         parentSize.height * positionPercent_.y / 100.0f));
    }
}

// --- cloning

Widget* Widget::clone() const {
    // A subclass has to override createCloneInstance to be copied as its own kind; a
    // copySpecialProperties that casts the model relies on the two kinds matching.
    Widget* copy = createCloneInstance();
    copy->copyProperties(this);
    copy->copyClonedChildren(this);
    return copy;
}

Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

void Widget::copySpecialProperties(const Widget*) {}

void Widget::copyClonedChildren(const Widget* model) {
    // Parts are not among the children and are not copied here; a TextField copy, for one, makes
    // its label in its own init.
    for (const Node* child : model->getChildren()) {
        addClonedChild(child);
    }
}

void Widget::addClonedChild(const Node* child) {
    if (Node* copy = cloneNode(child)) {
        addChild(copy, child->getLocalZOrder());
    }
}

void Widget::copyProperties(const Widget* model) {
    copyNodeProperties(*model, *this);
    setTouchEnabled(model->touchEnabled_);
    setSwallowTouches(model->swallowTouches_);
    propagateTouchEvents_ = model->propagateTouchEvents_;
    // Set directly, not through setEnabled, which would force bright_ to the same value.
    enabled_ = model->enabled_;
    bright_ = model->bright_;
    touchCallback_ = model->touchCallback_;
    clickCallback_ = model->clickCallback_;
    sizePercentEnabled_ = model->sizePercentEnabled_;
    sizePercent_ = model->sizePercent_;
    positionPercentEnabled_ = model->positionPercentEnabled_;
    positionPercent_ = model->positionPercent_;
    // Comes before the size, because it fills in the content that getVirtualRendererSize measures
    // and may overwrite customSize_ on the way; setContentSize then puts the model's value back.
    copySpecialProperties(model);
    ignoreSize_ = model->ignoreSize_;
    setContentSize(model->customSize_);
    onPressStateChanged();
}

// --- drawing

void Widget::placeText(Label* label, const Size& size, bool fixed) {
    if (fixed) {
        label->setDimensions(size.width, size.height);
    } else {
        label->setDimensions(0, 0);
    }
    label->setPosition(Vec2(size.width / 2, size.height / 2));
}

void Widget::loadPicture(Sprite* picture, const std::string& file) {
    if (file.empty()) {
        picture->setTexture(static_cast<Texture*>(nullptr));
    } else {
        picture->setTexture(file);
    }
}

void Widget::placePicture(Sprite* picture, const Size& size, bool stretch) {
    picture->setPosition(Vec2(size.width / 2, size.height / 2));
    // Scale is not part of the content size, so repeated calls don't add up: a 50x20 picture in a
    // 200x60 box gets 4 and 3 each time. A picture without width or height keeps scale 1, which
    // avoids dividing by zero.
    const Size natural = picture->getContentSize();
    if (stretch && natural.width > 0 && natural.height > 0) {
        picture->setScale(size.width / natural.width, size.height / natural.height);
    } else {
        picture->setScale(1.0f);
    }
}

void Widget::addPart(Node* part) {
    // The part gets no parent here, so this reference keeps it alive until the destructor.
    part->retain();
    parts_.push_back(part);
}

void Widget::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color3B color = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    for (Node* part : parts_) {
        // Without a parent nothing cascades to a part, so both values are written at every draw. A
        // colour given to a part with setColor is overwritten here; TextField colours its label
        // through setTextColor instead.
        part->setColor(color);
        part->setOpacity(opacity);
        part->visit(renderer, transform);
    }
}

}  // namespace engine
