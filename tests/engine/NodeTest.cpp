/*
 * Checks the scene tree on a headless scene: child order, conversion between node and world space,
 * bounding boxes, inherited opacity and colour, life-cycle calls and ownership. Small trees are
 * hung under the running scene and compared with values worked out by hand. Probe nodes append to
 * a shared log as they enter and leave, which turns the order of calls over a parent and its child
 * into a list. Nodes come from the autorelease pool, so one that has no parent lives only until a
 * frame is stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

class NodeTest : public engine_test::HeadlessTest {};

// Joins the one-letter names in child order, so a failed comparison prints the whole order at
// once.
std::string childNames(Node* parent) {
    std::string names;
    for (Node* child : parent->getChildren()) {
        names += child->getName();
    }
    return names;
}

TEST_F(NodeTest, ChildrenSortByZThenArrival) {
    Node* root = addNode(scene(), "root");
    addNode(root, "a", {}, {}, 1);
    addNode(root, "b", {}, {}, -1);
    addNode(root, "c", {}, {}, 1);
    addNode(root, "d", {}, {}, 0);
    addNode(root, "e", {}, {}, -1);
    EXPECT_EQ(childNames(root), "bedac");

    // A re-ordered child arrives anew: it goes after the others of its new z.
    root->reorderChild(root->getChildByName("a"), 1);
    EXPECT_EQ(childNames(root), "bedca");
    // Leaving z 0 for -1 puts d behind b and e, which is where it already stood, so the string
    // stays the same.
    root->getChildByName("d")->setLocalZOrder(-1);
    EXPECT_EQ(childNames(root), "bedca");
    // Setting the z a child already has still counts as a new arrival: b drops from first to last
    // among the three at -1.
    root->getChildByName("b")->setLocalZOrder(-1);
    EXPECT_EQ(childNames(root), "edbca");
}

TEST_F(NodeTest, WorldConversionsFollowNestedScaleRotationAndMirroring) {
    Node* outer = addNode(scene(), "outer", {100, 50}, {40, 20});
    outer->setAnchorPoint({0.5f, 0.5f});
    outer->setScale(2.0f);
    outer->setRotation(90.0f);  // clockwise
    Node* inner = addNode(outer, "inner", {10, 0}, {10, 10});
    inner->setScaleX(-1.0f);  // mirrored

    // inner (0,0) sits at outer (10,0); outer's anchor (20,10) is at the parent's (100,50).
    // Relative to the anchor: (-10,-10), scaled (-20,-20), turned clockwise: (-20,20).
    const Vec2 origin = inner->convertToWorldSpace({0, 0});
    EXPECT_NEAR(origin.x, 80.0f, 1e-4);
    EXPECT_NEAR(origin.y, 70.0f, 1e-4);
    // Mirrored: +x of inner points to -x of outer, which is world +y after the turn.
    const Vec2 right = inner->convertToWorldSpace({1, 0});
    EXPECT_NEAR(right.x - origin.x, 0.0f, 1e-4);
    // One unit along inner's x is (-1,0) in outer, (-2,0) after the scale of 2, and (0,2) after
    // the clockwise quarter turn.
    EXPECT_NEAR(right.y - origin.y, 2.0f, 1e-4);

    const Vec2 points[] = {{0, 0}, {3, -7}, {12.5f, 4}};
    for (const Vec2& p : points) {
        const Vec2 back = inner->convertToNodeSpace(inner->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-4);
        EXPECT_NEAR(back.y, p.y, 1e-4);
    }
    // AR variants measure from the anchor point.
    inner->setAnchorPoint({0.5f, 0.5f});
    // The anchor point is what sits at the node's position, so the centre now lands where the
    // corner was while the anchor was (0,0).
    const Vec2 centre = inner->convertToWorldSpaceAR({0, 0});
    EXPECT_NEAR(centre.x, 80.0f, 1e-4);
    EXPECT_NEAR(centre.y, 70.0f, 1e-4);
    const Vec2 ar = inner->convertToNodeSpaceAR(centre);
    EXPECT_NEAR(ar.x, 0.0f, 1e-4);
    EXPECT_NEAR(ar.y, 0.0f, 1e-4);
}

TEST_F(NodeTest, BoundingBoxIsTheTransformedContentInTheParent) {
    Node* node = addNode(scene(), "n", {100, 100}, {40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    EXPECT_EQ(node->getBoundingBox(), Rect(80, 90, 40, 20));
    node->setScale(-2.0f, 1.0f);
    // Mirroring must not give a negative size: 40 doubled is 80 wide, spread evenly about x 100,
    // so the box starts at 60.
    EXPECT_EQ(node->getBoundingBox(), Rect(60, 90, 80, 20));
    // Sets both axes, which also undoes the mirroring before the rotation is tried.
    node->setScale(1.0f);
    node->setRotation(90.0f);
    const Rect turned = node->getBoundingBox();
    EXPECT_NEAR(turned.origin.x, 90.0f, 1e-4);
    EXPECT_NEAR(turned.origin.y, 80.0f, 1e-4);
    EXPECT_NEAR(turned.size.width, 20.0f, 1e-4);
    EXPECT_NEAR(turned.size.height, 40.0f, 1e-4);
}

TEST_F(NodeTest, LayersArePlacedByTheirCornerAndCoverTheVisibleArea) {
    engine::LayerColor* veil = engine::LayerColor::create({0, 0, 0, 178});
    scene()->addChild(veil);
    EXPECT_EQ(veil->getContentSize(), Size(1707, 960));
    // The colour's fourth component becomes the layer's opacity.
    EXPECT_EQ(veil->getOpacity(), 178);
    veil->setPosition(10, 20);
    EXPECT_EQ(veil->getBoundingBox().origin, Vec2(10, 20));
    // Scaled about its centre, still placed by its corner.
    veil->setScale(0.5f);
    // Shrinking to half about the centre moves the corner inwards by a quarter of the size: 1707 /
    // 4 = 426.75 in x and 240 in y, on top of the position.
    const Vec2 corner = veil->convertToWorldSpace({0, 0});
    EXPECT_NEAR(corner.x, 10 + 1707 / 4.0f, 1e-3);
    EXPECT_NEAR(corner.y, 20 + 960 / 4.0f, 1e-3);
}

TEST_F(NodeTest, OpacityCascadesAndColourOnlyWhenAsked) {
    Node* parent = addNode(scene(), "p");
    Node* child = addNode(parent, "c");
    Node* grandchild = addNode(child, "g");
    parent->setOpacity(128);
    child->setOpacity(128);
    // 128 * 128 / 255 is 64.25, shown as 64; the grandchild's own 255 takes nothing off.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    child->setCascadeOpacityEnabled(false);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    // The switch governs what a node hands down, not what it receives: child is still dimmed by
    // its parent.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);

    parent->setColor({255, 0, 0});
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B::WHITE);
    parent->setCascadeColorEnabled(true);
    // Turning the cascade on applies the colour set earlier; it need not be set again.
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 0));
}

// Records its life-cycle calls.
class Probe : public Node {
  public:
    static Probe* create(std::vector<std::string>* log, std::string name) {
        // The pool owns the new probe, so it must be given a parent or retained before the frame
        // ends.
        auto* probe = new Probe();
        probe->log_ = log;
        probe->setName(std::move(name));
        probe->autorelease();
        return probe;
    }
    void onEnter() override {
        // The base call runs first and visits the children, so a child's entry is logged before
        // its parent's. The other overrides keep the same order.
        Node::onEnter();
        log_->push_back("enter " + getName());
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back("entered " + getName());
    }
    void onExit() override {
        Node::onExit();
        log_->push_back("exit " + getName());
    }
    void cleanup() override {
        Node::cleanup();
        log_->push_back("cleanup " + getName());
    }

  private:
    // Borrowed from the test, so it must outlive every life-cycle call made on the probe.
    std::vector<std::string>* log_ = nullptr;
};

TEST_F(NodeTest, NodesEnterWhenTheyJoinARunningSceneAndExitWhenRemoved) {
    std::vector<std::string> log;
    Probe* parent = Probe::create(&log, "p");
    parent->addChild(Probe::create(&log, "c"));
    EXPECT_FALSE(parent->isRunning());

    scene()->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"enter c", "enter p", "entered c", "entered p"}));

    log.clear();
    // Without clean-up the subtree only exits, and it can be added again below. No frame is
    // stepped in this test, so the pool keeps parent alive while it has no parent of its own.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{"exit c", "exit p"}));
    EXPECT_FALSE(parent->getChildByName("c")->isRunning());

    log.clear();
    scene()->addChild(parent);
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"enter c", "enter p", "entered c", "entered p",
                                             "exit c", "exit p", "cleanup c", "cleanup p"}));
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_EQ(parent->getScene(), nullptr);
}

TEST_F(NodeTest, ChildrenAreFoundAndRemovedByNameAndTag) {
    Node* root = addNode(scene(), "root");
    Node* first = addNode(root, "twin");
    addNode(root, "twin");
    Node* tagged = Node::create();
    root->addChild(tagged, 0, 7);
    EXPECT_EQ(root->getChildByName("twin"), first);
    EXPECT_EQ(root->getChildByTag(7), tagged);
    EXPECT_EQ(root->getChildByName("none"), nullptr);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(tagged->getScene(), scene());

    root->removeChildByName("twin");
    EXPECT_EQ(root->getChildrenCount(), 2u);
    // Only the first match goes; the second twin is still found under the same name.
    EXPECT_NE(root->getChildByName("twin"), first);
    root->removeChildByTag(7);
    root->removeChildByTag(7);  // nothing left with that tag
    EXPECT_EQ(root->getChildrenCount(), 1u);
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
    stepFrames(1);  // the removed children are released at the end of the frame
}

TEST_F(NodeTest, ANodeCannotBeAddedTwice) {
    Node* a = addNode(scene(), "a");
    Node* b = addNode(scene(), "b");
    b->addChild(a);
    // The second addChild is refused and the node stays with its first parent.
    EXPECT_EQ(a->getParent(), scene());
    a->addChild(a);
    EXPECT_EQ(a->getChildrenCount(), 0u);
}

TEST_F(NodeTest, UserObjectIsRetainedWhileSet) {
    Node* holder = addNode(scene(), "holder");
    Node* object = Node::create();
    holder->setUserObject(object);
    stepFrames(1);  // the pool would have freed it, had the holder not retained it
    // Exactly one reference is left, the holder's, since the pool has dropped its own.
    EXPECT_EQ(object->getReferenceCount(), 1u);
    // The holder had the last reference, so object must not be used after this.
    holder->setUserObject(nullptr);
    EXPECT_EQ(holder->getUserObject(), nullptr);
}

}  // namespace
