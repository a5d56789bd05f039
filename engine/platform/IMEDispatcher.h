#pragma once

#include <functional>
#include <string>

namespace engine {

class IMEDelegate;

// Routes typed text to the one delegate that has the keyboard. The window feeds it (and opens
// or closes its text input when told); headless tests call the dispatch functions directly.
class IMEDispatcher {
  public:
    static IMEDispatcher* getInstance();

    // Gives `delegate` the keyboard; the previous holder is told it lost it.
    void attachDelegate(IMEDelegate* delegate);
    // No effect unless `delegate` has the keyboard.
    void detachDelegate(IMEDelegate* delegate);
    IMEDelegate* getAttachedDelegate() const { return attached_; }

    // Ignored while no delegate has the keyboard.
    void dispatchInsertText(const std::string& text);
    void dispatchDeleteBackward();

    // Called with true when a delegate takes the keyboard and false when none has it.
    void setKeyboardSwitch(std::function<void(bool open)> keyboardSwitch);

  private:
    IMEDispatcher() = default;

    IMEDelegate* attached_ = nullptr;
    std::function<void(bool)> keyboardSwitch_;
};

}  // namespace engine
