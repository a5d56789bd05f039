#pragma once

#include <string>

#include "core/PopBase.h"
#include "core/UIHelpers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

// Set-up steps the purchase and information pop-ups share.

// Loads `file` into `pop` with its root centred in the window (prompts and cards), added and
// laid out; returns the root.
engine::Node* addCentredLayout(PopBase* pop, const std::string& file);
// The same with the root given the visible size (shops and full-screen offers).
engine::Node* addFullScreenLayout(PopBase* pop, const std::string& file);

// Fills the general card "xiangqingtanchuang.csb" loaded under `root` with general `gid`:
// portrait in his quality's frame, quality stars, name and skill; a gid of 0 leaves the card
// empty. False when the layout lacks a name it needs.
bool fillGeneralCard(engine::Node* root, int gid);

// Stretches the full-width background `name` of `root` across the visible width, when there is
// one.
void stretchBackground(engine::Node* root, const std::string& name);

// The touch callback of a pop-up's closing area: on release, effect 2 and the slide out.
void closeOnRelease(PopBase* pop, engine::Widget::TouchEventType type);

template <class T>
using TouchCallback = void (T::*)(engine::Ref*, engine::Widget::TouchEventType);

// Sends `widget`'s touches to `callback` of `owner`.
template <class T>
void onTouch(engine::Widget* widget, T* owner, TouchCallback<T> callback) {
    widget->addTouchEventListener(
        [owner, callback](engine::Ref* sender, engine::Widget::TouchEventType type) {
            (owner->*callback)(sender, type);
        });
}

// The button `name` of `root` with the press action on and its touches sent to `callback` of
// `owner`; null when the layout has no such button.
template <class T>
engine::Button* pressButton(engine::Node* root, const std::string& name, T* owner,
                            TouchCallback<T> callback) {
    auto* button = seekChildByNameWithRetType<engine::Button>(root, name);
    if (button) {
        button->setPressedActionEnabled(true);
        onTouch(button, owner, callback);
    }
    return button;
}

// The full-width background `name` of `root`, stretched across the visible width and taking
// touches for `callback` of `owner` (the shops and cards close on it); null when there is none.
template <class T>
engine::Widget* touchBackground(engine::Node* root, const std::string& name, T* owner,
                                TouchCallback<T> callback) {
    auto* background = seekChildByNameWithRetType<engine::Widget>(root, name);
    if (background) {
        stretchBackground(root, name);
        background->setTouchEnabled(true);
        onTouch(background, owner, callback);
    }
    return background;
}
