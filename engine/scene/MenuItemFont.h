#pragma once

#include <string>

#include "engine/scene/MenuItem.h"

namespace engine {

class Label;

// A menu item showing a text in the menu font (the system font, size 32 unless changed). Its
// colour reaches the text, so tints show; disabled, the text is grey.
class MenuItemFont : public MenuItem {
  public:
    static MenuItemFont* create(const std::string& text, const Callback& callback = nullptr);
    using MenuItem::init;
    bool init(const std::string& text, const Callback& callback);

    // Defaults for items made from now on.
    static void setFontSize(int size);
    static int getFontSize();
    static void setFontName(const std::string& name);
    static const std::string& getFontName();

    void setString(const std::string& text);
    Label* getLabel() const { return label_; }

    void setColor(const Color3B& color) override;
    void setEnabled(bool enabled) override;

  private:
    void showColour();

    Label* label_ = nullptr;
};

}  // namespace engine
