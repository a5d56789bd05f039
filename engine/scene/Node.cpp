/*
 * Keeps a tree of nodes and passes entering, leaving, clean-up and drawing down through it.
 * Changes to child order or geometry mostly just set a dirty flag; the sort or the matrix is
 * worked out when next read. Timers and actions are handed to the scheduler and the action manager
 * with the node as their target, and they start paused unless the node is running and not paused.
 * onEnter() resumes them and onExit() pauses them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sched/Scheduler.h"

namespace engine {

namespace {

// Shared by every node: arrival order breaks ties between equal local z.
unsigned nextOrderOfArrival = 1;

constexpr float kPi = 3.14159265358979323846f;

// Retains a snapshot of the children so that hooks may add or remove children while the
// snapshot is walked; children removed meanwhile are skipped.
template <class Fn>
void forEachChildSafely(Node* parent, const std::vector<Node*>& children, Fn fn) {
    // All children are retained before the first hook runs, because a hook on one child may drop
    // the last other reference to a later one. The parent check then skips a child that has left
    // in the meantime, and the references are given back after the walk.
    std::vector<Node*> snapshot(children);
    for (Node* child : snapshot) {
        child->retain();
    }
    for (Node* child : snapshot) {
        if (child->getParent() == parent) {
            fn(child);
        }
    }
    for (Node* child : snapshot) {
        child->release();
    }
}

}  // namespace

Node* Node::create() {
    return createWithInit<Node>();
}

Node::Node()
    : scheduler_(Director::getInstance()->getScheduler()),
      actionManager_(Director::getInstance()->getActionManager()) {}

Node::~Node() {
    for (Node* child : children_) {
        // A child that someone else also retains lives on after this node, so its parent pointer
        // is cleared before the release.
        child->parent_ = nullptr;
        child->release();
    }
    if (userObject_) {
        userObject_->release();
    }
    // Timers, actions and listeners refer to the node by address; they are dropped here so that
    // none is run for a destroyed node.
    actionManager_->removeAllActionsFromTarget(this);
    scheduler_->unscheduleAllForTarget(this);
    EventDispatcher::removeListenersOfNode(this);
}

bool Node::init() {
    return true;
}

// --- children

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    // A child that already has a parent is left where it is; it must be removed there before it
    // can be added here.
    if (!child || child->parent_ || child == this) {
        return;
    }
    insertChild(child, localZOrder);
    // The child is already linked in when its hooks run, so they can reach the parent and the
    // scene. If this node is not running yet, its own onEnter() brings the child in later.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // The tag changes only when the child has no parent, so a refused add does not retag a node
    // that belongs elsewhere.
    if (child && !child->parent_) {
        child->tag_ = tag;
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && !child->parent_) {
        child->name_ = name;
    }
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    // Comparing with the last child is enough. In a sorted list it has the highest z, and an
    // unsorted list is already marked. After z values 0 and 5, adding 3 needs a sort, while adding
    // another 5 stays last because it arrived later.
    if (!children_.empty() && children_.back()->localZOrder_ > localZOrder) {
        reorderDirty_ = true;
    }
    children_.push_back(child);
}

const std::vector<Node*>& Node::getChildren() const {
    // The result refers to the live list, so adding or removing children while walking it
    // invalidates iterators.
    sortChildren();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only and in stored order, without sorting first. If several share
    // the tag, the first one stored is returned.
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) {
        return;
    }
    auto it = std::find(children_.begin(), children_.end(), child);
    children_.erase(it);
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The child leaves and is cleaned up while its parent pointer is still set, so its hooks can
    // still look up the tree. Callers have already taken it out of children_.
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        // Without clean-up the child keeps its actions and timers, paused by onExit(), and they go
        // on if it is added to a running node again.
        child->cleanup();
    }
    child->parent_ = nullptr;
    // Released at the end of the frame: the child may be the caller of this removal.
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> removed;
    // The list is emptied before any exit hook runs, so a child added by such a hook goes into the
    // new list and is not removed with the old ones.
    removed.swap(children_);
    reorderDirty_ = false;
    for (Node* child : removed) {
        detachChild(child, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) {
        return;
    }
    child->localZOrder_ = localZOrder;
    // A fresh arrival number puts the child above its siblings of the same z, even when the z
    // value itself does not change.
    child->orderOfArrival_ = nextOrderOfArrival++;
    reorderDirty_ = true;
}

void Node::sortAllChildren() {
    sortChildren();
}

void Node::sortChildren() const {
    if (!reorderDirty_) {
        return;
    }
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        // std::sort does not keep equal elements in order, so arrival decides between them: (z 1,
        // arrival 7), (z 0, arrival 9), (z 1, arrival 4) becomes arrivals 9, 4, 7.
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

void Node::setLocalZOrder(int localZOrder) {
    if (parent_) {
        // The order is a property of the parent's list, so the change goes through the parent,
        // which marks that list for sorting.
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

void Node::setUserObject(Ref* object) {
    setRetained(userObject_, object);
}

// --- geometry

void Node::setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

void Node::coverVisibleArea() {
    // These two fields are written directly; setContentSize() below marks the transform dirty for
    // all three changes.
    ignoreAnchorPointForPosition_ = true;
    anchorPoint_ = Vec2(0.5f, 0.5f);
    setContentSize(Director::getInstance()->getVisibleSize());
}

Vec2 Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the content size: (0.5, 0.5) on a 100 by 40 node gives (50, 20).
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    // The anchor in points depends on the size, so a resize moves the content relative to the
    // position.
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}

void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

// --- colour and opacity

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not the node's own, and the recursion ends at the first parent
    // that does not cascade. Opacity 128 below a parent shown at 128 gives 128 * 128 / 255, cut to
    // 64.
    if (parent_ && parent_->cascadeOpacity_) {
        return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
    }
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        const Color3B p = parent_->getDisplayedColor();
        return {static_cast<uint8_t>(color_.r * p.r / 255),
                static_cast<uint8_t>(color_.g * p.g / 255),
                static_cast<uint8_t>(color_.b * p.b / 255)};
    }
    return color_;
}

// --- transforms

const AffineTransform& Node::getNodeToParentTransform() const {
    // The matrix is cached, so each setter that changes position, anchor, size, scale or rotation
    // must mark it dirty or the old one stays in use.
    if (transformDirty_) {
        const float radians = rotation_ * kPi / 180.0f;
        const float cosR = std::cos(radians);
        const float sinR = std::sin(radians);
        const Vec2 anchor = getAnchorPointInPoints();
        Vec2 origin = position_;
        if (ignoreAnchorPointForPosition_) {
            // Moving the origin by the anchor makes the position name the bottom-left corner,
            // while rotation and scale still turn around the anchor. Position (10, 10), size 100
            // by 40 and a middle anchor give origin (60, 30); unrotated and unscaled, the
            // translation comes back to (10, 10).
            origin += anchor;
        }
        // translate(origin) * rotate(clockwise) * scale * translate(-anchor)
        transform_.a = cosR * scaleX_;
        // The minus sign makes positive angles clockwise with y pointing up: at 90 degrees the
        // point (1, 0) goes to (0, -1).
        transform_.b = -sinR * scaleX_;
        transform_.c = sinR * scaleY_;
        transform_.d = cosR * scaleY_;
        transform_.tx = origin.x - transform_.a * anchor.x - transform_.c * anchor.y;
        transform_.ty = origin.y - transform_.b * anchor.x - transform_.d * anchor.y;
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // Each ancestor is multiplied on the left, so the node's own transform acts on a point
        // first and the root's last. Only the parent transforms are cached; this product is
        // rebuilt on each call.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(Vec2(), contentSize_));
}

// --- life cycle

void Node::onEnter() {
    // Set before the walk, so a child added by a hook is entered at once by addChild(). The
    // running_ test below then keeps a child from being entered twice.
    running_ = true;
    forEachChildSafely(this, children_, [](Node* child) {
        if (!child->running_) {
            child->onEnter();
        }
    });
    // This also clears a pause() made before the node entered.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(this, children_, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
    // The node stops before its children do, and it stays marked as paused until onEnter() or
    // resume().
    pause();
    running_ = false;
    forEachChildSafely(this, children_, [](Node* child) {
        if (child->running_) {
            child->onExit();
        }
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    EventDispatcher::removeListenersOfNode(this);
    forEachChildSafely(this, children_, [](Node* child) { child->cleanup(); });
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    // The cast yields null when the root of the tree is not a scene, as for a node that has not
    // been added to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!visible_) {
        return;
    }
    // The first loop below ends at the first child whose z is not negative, so it relies on the
    // list being sorted.
    sortAllChildren();
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, world);
    }
    draw(renderer, world);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, world);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

// --- scheduling

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // An update scheduled before the node enters is registered as paused and begins with the
    // resume() in onEnter(). The lambda holds a bare pointer to the node; the destructor
    // unschedules it.
    scheduler_->scheduleUpdate([this](float dt) { update(dt); }, this, priority, isStopped());
}

void Node::unscheduleUpdate() {
    scheduler_->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval,
                    const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    scheduler_->schedule(callback, this, interval, repeat, delay, isStopped(), key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay,
                        const std::string& key) {
    // A repeat count of 0 with no interval leaves a single call after the delay.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler_->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler_->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler_->isScheduled(key, this);
}

// --- actions

Action* Node::runAction(Action* action) {
    // As with timers, an action given to a node that is not running waits until the node enters.
    actionManager_->addAction(action, this, isStopped());
    return action;
}

void Node::stopAction(Action* action) {
    actionManager_->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager_->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager_->removeAllActionsByTag(tag, this);
}

void Node::stopAllActions() {
    actionManager_->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager_->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager_->getNumberOfRunningActionsInTarget(this);
}

void Node::pause() {
    // The flag makes timers and actions added later start paused too. Children are not paused
    // along with the node.
    paused_ = true;
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
}

}  // namespace engine
