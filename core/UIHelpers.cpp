/*
 * Provides tree walks, press and touch handling, placement, colour parsing and short-lived labels
 * for screens. The walks recurse from a given node through its children, and lookups by name feed
 * the helpers that set texts or attach callbacks. The floating texts differ only in path and
 * colour and share one routine that starts the movement. Apart from the lookups, pressLook,
 * showPicture and sceneWith, the node helpers read their node unchecked, so it must not be null.
 */
#include "core/UIHelpers.h"

#include <cmath>
#include <utility>

#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

using engine::Color3B;
using engine::Label;
using engine::Node;
using engine::Vec2;

namespace {

constexpr Color3B LIGHT_GOLD{255, 237, 139};
constexpr float FLOAT_SECONDS = 0.5f;
// The width the layouts are made for.
constexpr float DESIGN_WIDTH = 1280.0f;
// How far the centred floating texts travel.
const Vec2 CENTRE_RISE(0.0f, 70.0f);

// -1 for a character that is not a hexadecimal digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The pair at `pos` read as hexadecimal up to its first non-digit.
uint8_t hexPair(const std::string& text, size_t pos) {
    if (pos >= text.size() || hexDigit(text[pos]) < 0) {
        return 0;
    }
    // A single digit counts as itself and not as the high half: "F" gives 15, while "FF" gives 15
    // * 16 + 15 = 255.
    int value = hexDigit(text[pos]);
    if (pos + 1 < text.size() && hexDigit(text[pos + 1]) >= 0) {
        value = value * 16 + hexDigit(text[pos + 1]);
    }
    return static_cast<uint8_t>(value);
}

Vec2 visibleCentre() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    return Vec2(size.width / 2, size.height / 2);
}

Label* floatingText(const std::string& text, const Vec2& start, const Vec2& end,
                    const Color3B& color) {
    Label* label =
        Label::createWithSystemFont(text, "Aril", 50, engine::Size(),
                                    engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    label->setColor(color);
    label->setPosition(start);
    // The sequence runs in order, so the label is removed only once the move has finished.
    label->runAction(engine::Sequence::create(engine::MoveTo::create(FLOAT_SECONDS, end),
                                              engine::RemoveSelf::create(true)));
    return label;
}

// The widget's position in its parent, shifted, as a world point.
Vec2 worldAbove(Node* widget, const Vec2& shift) {
    // The shift is added before the conversion, so a scaled or rotated parent scales or turns it
    // too.
    const Vec2 local = widget->getPosition() + shift;
    Node* parent = widget->getParent();
    return parent ? parent->convertToWorldSpace(local) : local;
}

}  // namespace

Node* seekChildByName(Node* node, const std::string& name) {
    // Accepting null lets callers pass on the result of a failed lookup without a check of their
    // own.
    if (!node) {
        return nullptr;
    }
    if (node->getName() == name) {
        return node;
    }
    for (Node* child : node->getChildren()) {
        if (Node* found = seekChildByName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

void pauseAllChildren(Node* node) {
    // The tag protects only this node's own actions; the walk below goes on into its children
    // either way.
    if (node->getTag() != PAUSE_EXEMPT_TAG) {
        node->pause();
    }
    for (Node* child : node->getChildren()) {
        pauseAllChildren(child);
    }
}

void resumeAllChildren(Node* node) {
    node->resume();
    for (Node* child : node->getChildren()) {
        resumeAllChildren(child);
    }
}

void stopTakingTouches(Node* node, const Node* kept) {
    if (node == kept) {
        // Returning before the loop is what spares the kept node's whole subtree. A null `kept`
        // matches nothing, so the whole tree is switched off.
        return;
    }
    if (auto* widget = dynamic_cast<engine::Widget*>(node)) {
        widget->setTouchEnabled(false);
    }
    for (Node* child : node->getChildren()) {
        stopTakingTouches(child, kept);
    }
}

void pressLook(Node* picture, engine::Widget::TouchEventType type, float scale,
               std::initializer_list<engine::Widget::TouchEventType> resets) {
    if (!picture) {
        return;
    }
    if (type == engine::Widget::TouchEventType::BEGAN) {
        picture->setScale(scale);
        // Leaves before the resets are looked at, so listing BEGAN among them has no effect. A
        // phase that is not listed leaves the scale as it is.
        return;
    }
    for (const engine::Widget::TouchEventType reset : resets) {
        if (type == reset) {
            picture->setScale(1.0f);
        }
    }
}

Vec2 worldPosition(const Node* node) {
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

bool inWorldBox(const Node* node, const Vec2& point) {
    const engine::Size box = node->getBoundingBox().size;
    const Vec2 centre = worldPosition(node);
    // The node's position is taken as the middle of the box, whatever its anchor. Edges count as
    // inside: a box 100 wide around x 300 accepts 250 to 350.
    return std::fabs(point.x - centre.x) <= box.width / 2 &&
           std::fabs(point.y - centre.y) <= box.height / 2;
}

void stretchToVisibleWidth(Node* node) {
    // Replaces any horizontal scale the node had; a visible width of 1600 gives 1.25.
    node->setScaleX(engine::Director::getInstance()->getVisibleSize().width / DESIGN_WIDTH);
}

void centreInWindow(Node* node) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size size = node->getContentSize();
    // Half the spare space becomes the position, so the node must be one whose position marks the
    // corner of its box nearest the origin. A node 400 wide in a window of 1280 goes to x 440.
    node->setPosition((window.width - size.width) / 2, (window.height - size.height) / 2);
}

Color3B hexToColor3B(const std::string& text) {
    // The offsets step over the leading character and then over each pair, so "#55A3FF" gives 85,
    // 163 and 255.
    return Color3B(hexPair(text, 1), hexPair(text, 3), hexPair(text, 5));
}

Color3B hexToColor3BByLevel(int quality) {
    static const char* const byQuality[] = {"#FFFFFF", "#00FF00", "#55A3FF", "#D570DF", "#FFAA4D"};
    // Keeps the index below within the five entries, as quality 1 reads entry 0 and quality 5
    // reads entry 4.
    if (quality < 1 || quality > 5) {
        return hexToColor3B("#FFFFFF");
    }
    return hexToColor3B(byQuality[quality - 1]);
}

Label* GeneralUpLabelUpEffects(const std::string& text) {
    return floatingText(text, Vec2(460, 290), Vec2(460, 360), LIGHT_GOLD);
}

Label* ChariotUDLabelUpEffects(const std::string& text) {
    return floatingText(text, Vec2(460, 330), Vec2(460, 400), LIGHT_GOLD);
}

Label* SetLineUpLabelUpEffects(const std::string& text) {
    // The points are relative to the visible area, so the label must be added to a node whose
    // origin and scale match it.
    return floatingText(text, visibleCentre(), visibleCentre() + CENTRE_RISE, LIGHT_GOLD);
}

Label* SetLineDownLabelUpEffects(const std::string& text) {
    return floatingText(text, visibleCentre(), visibleCentre() - CENTRE_RISE, LIGHT_GOLD);
}

Label* LabelUpEffects(const std::string& text) {
    return floatingText(text, visibleCentre(), visibleCentre() + CENTRE_RISE, LIGHT_GOLD);
}

Label* LabelDownEffects(const std::string& text) {
    return floatingText(text, visibleCentre(), visibleCentre() - CENTRE_RISE, LIGHT_GOLD);
}

Label* LabelDownEffects2(const std::string& text) {
    return floatingText(text, Vec2(850, 440), Vec2(850, 370), LIGHT_GOLD);
}

Label* yuanbaoLabelUpEffects(const std::string& text, Node* widget) {
    const Vec2 start = worldAbove(widget, Vec2(0, 80));
    // The 100 is added after the conversion, so it stays in world units even under a scaled
    // parent. With an unscaled parent at the origin, a widget at y 200 gives a path from 280 to
    // 380.
    return floatingText(text, start, start + Vec2(0, 100), Color3B::WHITE);
}

Label* yuanbaoLabelDownEffects(const std::string& text, Node* widget) {
    const Vec2 start = worldAbove(widget, Vec2(0, -50));
    // Here the path runs downwards: the same widget at y 200 gives 150 to 50.
    return floatingText(text, start, start - Vec2(0, 100), LIGHT_GOLD);
}

engine::Scene* sceneWith(engine::Node* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer) {
        scene->addChild(layer);
    }
    return scene;
}

void setChildText(engine::Node* root, const std::string& name, const std::string& text) {
    // The typed lookup gives null both for a missing name and for a node that is no text widget,
    // so either case changes nothing.
    if (auto* label = seekChildByNameWithRetType<engine::Text>(root, name)) {
        label->setString(text);
    }
}

void showPicture(engine::Node* node, const std::string& file) {
    // A dynamic_cast of null yields null, so a null node falls through both branches.
    if (auto* image = dynamic_cast<engine::ImageView*>(node)) {
        image->loadTexture(file);
    } else if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        sprite->setTexture(file);
    }
}

bool attachTouch(engine::Node* root, const std::string& area,
                 engine::Widget::TouchCallback callback) {
    auto* widget = seekChildByNameWithRetType<engine::Widget>(root, area);
    // On failure the callback is dropped without being registered, so a caller that needs the area
    // must check the result.
    if (!widget) {
        return false;
    }
    // The zoom is a button feature, so other widgets get the callback alone.
    if (auto* button = dynamic_cast<engine::Button*>(widget)) {
        button->setPressedActionEnabled(true);
    }
    widget->addTouchEventListener(std::move(callback));
    return true;
}

engine::Layout* loadingCover() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Layout* cover = engine::Layout::create();
    cover->setBackGroundColorType(engine::Layout::BackGroundColorType::SOLID);
    cover->setBackGroundColor(engine::Color3B(127, 127, 127));
    cover->setContentSize(visible);
    cover->setTouchEnabled(true);
    cover->setSwallowTouches(true);
    cover->setPosition(0, 0);
    engine::Sprite* picture = engine::Sprite::create("loading.png");
    // The cover sits at (0, 0) with the visible size, so half that size is its own centre as well.
    picture->setPosition(visible.width / 2, visible.height / 2);
    picture->setOpacity(0);
    cover->addChild(picture, 1, "sp");
    return cover;
}
