#pragma once

#include <initializer_list>
#include <string>

#include "engine/base/Color3B.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Scene;
class Layout;
}  // namespace engine

// Helpers every screen uses on its layout trees. None of them keeps state.

// The tag of nodes that pauseAllChildren leaves running: pop-ups and their veils.
inline constexpr int PAUSE_EXEMPT_TAG = 100;

// The first node named `name` in a pre-order walk that starts with `node` itself; null when there
// is none or `node` is null.
engine::Node* seekChildByName(engine::Node* node, const std::string& name);

// seekChildByName cast to the widget kind the caller expects; null when the match is of another
// kind.
template <class T>
T* seekChildByNameWithRetType(engine::Node* node, const std::string& name) {
    return dynamic_cast<T*>(seekChildByName(node, name));
}

// Shows `text` in the text widget `name` of the tree under `root`; nothing when there is none.
void setChildText(engine::Node* root, const std::string& name, const std::string& text);

// Shows the picture `file` on an image or a sprite; nothing for a node of another kind or null.
void showPicture(engine::Node* node, const std::string& file);

// The touch area `area` under `root` calls `callback` on every touch phase; a button also zooms
// while pressed. False when the tree holds no widget of that name.
bool attachTouch(engine::Node* root, const std::string& area,
                 engine::Widget::TouchCallback callback);
// The same with a screen's own callback.
template <class Owner>
bool attachTouch(engine::Node* root, const std::string& area, Owner* owner,
                 void (Owner::*callback)(engine::Ref*, engine::Widget::TouchEventType)) {
    return attachTouch(root, area,
                       [owner, callback](engine::Ref* sender, engine::Widget::TouchEventType type) {
                           (owner->*callback)(sender, type);
                       });
}

// Pauses the tree under `node` (inclusive) except nodes tagged PAUSE_EXEMPT_TAG; the children of
// an exempt node are still paused unless exempt themselves.
void pauseAllChildren(engine::Node* node);
// Resumes the whole tree, whatever the tags.
void resumeAllChildren(engine::Node* node);
// Every widget of the tree under `node` (inclusive) stops taking touches, except `kept` and the
// tree under it; a touch already begun on one of them ends unseen.
void stopTakingTouches(engine::Node* node, const engine::Node* kept);

// "#RRGGBB": the first character is skipped. A pair that does not start with a hexadecimal digit,
// or is missing from a short text, gives 0.
engine::Color3B hexToColor3B(const std::string& text);
// The colour of a general quality 1 to 5; white for any other.
engine::Color3B hexToColor3BByLevel(int quality);

// The press look of a button whose picture is a separate node: touch-began scales `picture` to
// `scale`, each phase in `resets` puts it back to 1. Screens pass their own values where they
// differ (1.2 for the battle button, a reset on moved for the stage cards, none on cancel in the
// line-up). A null picture does nothing.
void pressLook(engine::Node* picture, engine::Widget::TouchEventType type, float scale = 1.1f,
               std::initializer_list<engine::Widget::TouchEventType> resets = {
                   engine::Widget::TouchEventType::ENDED,
                   engine::Widget::TouchEventType::CANCELED});

// A new scene holding `layer` as its only child; an empty scene when `layer` is null (its set-up
// failed). The createScene() of every scene layer.
engine::Scene* sceneWith(engine::Node* layer);

// A node's position in its parent as a world point (its own position when it has no parent).
engine::Vec2 worldPosition(const engine::Node* node);
// Whether a world point lies in the node's bounding box re-centred on its world position: the hit
// area of the guide masks' touch filters and of the line-up's drop boxes.
bool inWorldBox(const engine::Node* node, const engine::Vec2& point);

// Scales a layout made for the design width (1280) across the visible width, horizontally only.
void stretchToVisibleWidth(engine::Node* node);
// Places a node of the window's size or smaller so that its content box is centred in the
// window (the visible area).
void centreInWindow(engine::Node* node);

// The loading cover of a screen host: a grey layout of the visible size at (0, 0) that swallows
// every touch, holding the picture "loading.png" as child "sp", centred and transparent, for the
// host to fade in while the next screen is made.
engine::Layout* loadingCover();

// Floating texts: each returns a new label already moving to its end point in 0.5 s, after which
// it removes itself. The caller adds it; positions are in the coordinates of the node it is added
// to.
engine::Label* GeneralUpLabelUpEffects(const std::string& text);
engine::Label* ChariotUDLabelUpEffects(const std::string& text);
engine::Label* SetLineUpLabelUpEffects(const std::string& text);
engine::Label* SetLineDownLabelUpEffects(const std::string& text);
engine::Label* LabelUpEffects(const std::string& text);
engine::Label* LabelDownEffects(const std::string& text);
engine::Label* LabelDownEffects2(const std::string& text);
// Starts 80 above (or 50 below) the widget, in world coordinates, and moves 100 further.
engine::Label* yuanbaoLabelUpEffects(const std::string& text, engine::Node* widget);
engine::Label* yuanbaoLabelDownEffects(const std::string& text, engine::Node* widget);
