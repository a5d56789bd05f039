#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
class Touch;

// Base of the UI widgets: touch phases delivered to a callback, enabled and bright states, a
// highlight while pressed, hit tests, a size and position in percent of the parent, cloning.
//
// While touch is enabled the widget has a one-by-one touch listener bound to it (swallowing by
// default). A touch begins on it when the widget and all its ancestors are visible, it and its
// enclosing widgets are enabled, and the point lies inside its content box and inside every
// clipping ancestor (a clipping layout, or a clipping node's stencil). The widget then gets the
// moves and the end of that touch: the end counts as ENDED (and a click) while the finger is
// still on the widget, else as CANCELED. Each phase also goes to the enclosing widgets
// (interceptTouchEvent), so a list scrolls under its items.
//
// What a widget draws (pictures, texts) are parts of it, not children: getChildren() holds only
// what was added to it.
class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();

    Widget();
    ~Widget() override;
    bool init() override;

    // --- touch
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }
    void addTouchEventListener(const TouchCallback& callback) { touchCallback_ = callback; }
    void addClickEventListener(const ClickCallback& callback) { clickCallback_ = callback; }

    // A disabled widget takes no touch and looks disabled (not bright).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // The world point lies in the content box (edges included).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The world point lies inside every clipping ancestor (a clipping widget's box, a clipping
    // node's visible area).
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // A clipping widget hides what its descendants draw outside its box.
    virtual bool isClippingChildren() const { return false; }

    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }
    // The position in world space.
    Vec2 getWorldPosition() const;

    // --- size
    // While ignoring, the content size is that of what the widget shows (its picture or text)
    // and a size set from outside is kept for when ignoring stops.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    // The natural size of what the widget shows.
    virtual Size getVirtualRendererSize() const { return customSize_; }

    // Percent of the parent's content size (100 is all of it), applied by
    // updateSizeAndPosition.
    void setSizePercent(const Vec2& percent);
    void setSizePercentEnabled(bool enabled) { sizePercentEnabled_ = enabled; }
    bool isSizePercentEnabled() const { return sizePercentEnabled_; }
    const Vec2& getSizePercent() const { return sizePercent_; }
    void setPositionPercent(const Vec2& percent);
    void setPositionPercentEnabled(bool enabled) { positionPercentEnabled_ = enabled; }
    bool isPositionPercentEnabled() const { return positionPercentEnabled_; }
    const Vec2& getPositionPercent() const { return positionPercent_; }
    void updateSizeAndPosition(const Size& parentSize);

    // A copy of the widget with its properties, callbacks and children (widgets, sprites and
    // plain nodes; other node kinds are left out). Autoreleased.
    Widget* clone() const;

    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

  protected:
    virtual Widget* createCloneInstance() const;
    // Copies what is particular to the widget kind from the model.
    virtual void copySpecialProperties(const Widget* model);
    virtual void copyClonedChildren(const Widget* model);
    // Copies a child of the model and adds it, when its kind can be copied.
    void addClonedChild(const Node* child);

    // The content size changed: the parts follow.
    virtual void onSizeChanged() {}
    // The look of the normal, pressed or disabled state is due.
    virtual void onPressStateChanged() {}
    // What the widget shows changed its natural size.
    void updateContentSizeFromRenderer();

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A touch phase of `sender`, a descendant (or the widget itself for its own list logic).
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // The nearest enclosing widget.
    Widget* getWidgetParent() const;

    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();

    // Parts are drawn in the order added, under the children of z 0 and above, tinted and faded
    // with the widget. The widget holds a reference on each.
    void addPart(Node* part);
    // Shows `file` in `picture`; an empty name clears it, a missing picture logs one line.
    static void loadPicture(Sprite* picture, const std::string& file);
    // Centres `picture` in a box of `size`, stretched to fill it when `stretch` is set.
    static void placePicture(Sprite* picture, const Size& size, bool stretch);
    // Centres `label` in a box of `size`, wrapped and aligned inside it when `fixed` is set.
    static void placeText(Label* label, const Size& size, bool fixed);

    Size customSize_;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;

  private:
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    bool isAncestorsVisibleAndEnabled() const;
    void registerTouchListener();
    void copyProperties(const Widget* model);

    EventListenerTouchOneByOne* touchListener_ = nullptr;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool propagateTouchEvents_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool ignoreSize_ = false;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;

    bool sizePercentEnabled_ = false;
    Vec2 sizePercent_;
    bool positionPercentEnabled_ = false;
    Vec2 positionPercent_;

    std::vector<Node*> parts_;
};

}  // namespace engine
