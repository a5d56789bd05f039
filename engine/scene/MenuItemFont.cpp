/*
 * Shows a menu item as a text label, made as a child from the font name and size shared by the
 * whole program. The item copies its content size from the label, and showColour() picks the
 * label's colour from the item's own colour and enabled state.
 */
#include "engine/scene/MenuItemFont.h"

#include "engine/base/Create.h"
#include "engine/scene/Label.h"

namespace engine {

namespace {

int defaultSize = 32;
std::string& defaultName() {
    static std::string name = "";
    return name;
}

constexpr Color3B kDisabled(126, 126, 126);

}  // namespace

MenuItemFont* MenuItemFont::create(const std::string& text, const Callback& callback) {
    return createWithInit<MenuItemFont>(text, callback);
}

bool MenuItemFont::init(const std::string& text, const Callback& callback) {
    if (!MenuItem::init(callback)) {
        return false;
    }
    label_ = Label::createWithSystemFont(text, defaultName(), static_cast<float>(defaultSize));
    // With the label's anchor at its bottom-left corner, the text fills the item's box from (0,
    // 0).
    label_->setAnchorPoint(Vec2());
    addChild(label_);
    setContentSize(label_->getContentSize());
    return true;
}

void MenuItemFont::setFontSize(int size) {
    defaultSize = size;
}

int MenuItemFont::getFontSize() {
    return defaultSize;
}

void MenuItemFont::setFontName(const std::string& name) {
    defaultName() = name;
}

const std::string& MenuItemFont::getFontName() {
    return defaultName();
}

void MenuItemFont::setString(const std::string& text) {
    label_->setString(text);
    // Menu tests touches against the item's box, so a longer or shorter text must resize it.
    setContentSize(label_->getContentSize());
}

void MenuItemFont::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    showColour();
}

void MenuItemFont::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showColour();
}

void MenuItemFont::showColour() {
    // The item's own colour is left alone while disabled, so enabling it again brings the former
    // tint back.
    label_->setColor(isEnabled() ? getColor() : kDisabled);
}

}  // namespace engine
