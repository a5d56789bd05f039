#pragma once

#include <string>

#include "engine/base/Color3B.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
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
