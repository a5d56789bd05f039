#pragma once

#include <string>

namespace engine {

// Something that takes typed text while it has the keyboard (a text field). It detaches
// itself when destroyed.
class IMEDelegate {
  public:
    IMEDelegate() = default;
    IMEDelegate(const IMEDelegate&) = delete;
    IMEDelegate& operator=(const IMEDelegate&) = delete;
    virtual ~IMEDelegate();

    // UTF-8 text typed while attached; Return arrives as "\n".
    virtual void insertText(const std::string& text) = 0;
    // Backspace while attached.
    virtual void deleteBackward() = 0;
    // The keyboard went to another delegate.
    virtual void didDetachWithIME() {}
};

}  // namespace engine
