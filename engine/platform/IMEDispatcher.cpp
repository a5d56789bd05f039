/*
 * Keeps one current delegate, forwards typing to it, and tells the window's switch when the
 * keyboard is taken or given up.
 */
#include "engine/platform/IMEDispatcher.h"

#include <utility>

#include "engine/platform/IMEDelegate.h"

namespace engine {

IMEDispatcher* IMEDispatcher::getInstance() {
    static IMEDispatcher instance;
    return &instance;
}

// Null takes the keyboard from everyone. The new holder is stored before the old one is told, so a
// detachDelegate() call from the old one's hook has no effect.
void IMEDispatcher::attachDelegate(IMEDelegate* delegate) {
    if (delegate == attached_) {
        return;
    }
    IMEDelegate* previous = attached_;
    attached_ = delegate;
    if (previous) {
        previous->didDetachWithIME();
    }
    if (keyboardSwitch_) {
        keyboardSwitch_(attached_ != nullptr);
    }
}

void IMEDispatcher::detachDelegate(IMEDelegate* delegate) {
    if (delegate == nullptr || delegate != attached_) {
        return;
    }
    // didDetachWithIME() is not called: the delegate's destructor comes through here, when its
    // derived part is already gone.
    attached_ = nullptr;
    if (keyboardSwitch_) {
        keyboardSwitch_(false);
    }
}

void IMEDispatcher::dispatchInsertText(const std::string& text) {
    if (attached_ && !text.empty()) {
        attached_->insertText(text);
    }
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (attached_) {
        attached_->deleteBackward();
    }
}

void IMEDispatcher::setKeyboardSwitch(std::function<void(bool)> keyboardSwitch) {
    keyboardSwitch_ = std::move(keyboardSwitch);
}

}  // namespace engine
