#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

// A box that a tap selects or unselects. It shows its background (the selected background
// while pressed, the disabled one while not bright) and, while selected, its cross. Touch is on
// from the start.
class CheckBox : public Widget {
  public:
    enum class EventType { SELECTED = 0, UNSELECTED = 1 };
    using CheckBoxCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross);

    bool init() override;
    bool init(const std::string& background, const std::string& cross);

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled);
    const std::string& getBackgroundFile() const { return files_[BACKGROUND]; }
    const std::string& getCrossFile() const { return files_[CROSS]; }

    // Reports nothing; only a tap does.
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void addEventListener(const CheckBoxCallback& callback) { checkBoxCallback_ = callback; }

    Size getVirtualRendererSize() const override;

  protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onPressStateChanged() override;
    void releaseUpEvent() override;

  private:
    enum Picture { BACKGROUND, BACKGROUND_SELECTED, CROSS, BACKGROUND_DISABLED, CROSS_DISABLED };
    static constexpr int kPictures = 5;

    Sprite* pictures_[kPictures] = {};
    std::string files_[kPictures];
    bool selected_ = false;
    CheckBoxCallback checkBoxCallback_;
};

}  // namespace engine
