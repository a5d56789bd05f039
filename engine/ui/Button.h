#pragma once

#include <string>

#include "engine/base/Color3B.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;
class Sprite;

// A pressable picture with an optional title. It shows its pressed picture while highlighted
// and its disabled picture while not bright (each falls back to the normal one when not
// loaded). With the pressed action on, pictures and title grow by the zoom scale while
// pressed; the widget's own scale and hit box stay. Touch is on from the start.
class Button : public Widget {
  public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");

    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled);
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    const std::string& getNormalFile() const { return normalFile_; }
    const std::string& getPressedFile() const { return pressedFile_; }
    const std::string& getDisabledFile() const { return disabledFile_; }

    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    // 0.1 by default: 10 % larger while pressed.
    void setZoomScale(float scale);
    float getZoomScale() const { return zoomScale_; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    // Created with the first title setting; null before.
    Label* getTitleRenderer() const { return title_; }

    // The normal picture's size, else the title's.
    Size getVirtualRendererSize() const override;

  protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onPressStateChanged() override;

  private:
    Label* title();
    void loadState(Sprite* picture, std::string& file, const std::string& newFile);

    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    Label* title_ = nullptr;
    std::string normalFile_;
    std::string pressedFile_;
    std::string disabledFile_;
    bool pressedActionEnabled_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace engine
