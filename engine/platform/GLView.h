#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/event/TouchInput.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlRenderer;

// Bits of the drawing context, asked for before the first window is made.
struct GLContextAttrs {
    int redBits;
    int greenBits;
    int blueBits;
    int alphaBits;
    int depthBits;
    int stencilBits;
};

// The view the director draws into: a resizable window with an OpenGL renderer, or, made
// headless, a frame size alone. The design resolution keeps its height and the visible width
// follows the frame's aspect.
//
// Window input, polled at the start of each frame: the left mouse button is a touch, Escape
// is the back key, typed text goes to the text field that has the keyboard, minimising and
// restoring call the application's background and foreground hooks, closing ends the
// director.
class GLView : public Ref {
  public:
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // A window of the director's frame size; null (and a log line) when SDL cannot make one.
    static GLView* create(const std::string& viewName);
    static GLView* createHeadless(const std::string& viewName);
    ~GLView() override;

    const std::string& getViewName() const { return viewName_; }
    bool hasWindow() const { return window_ != nullptr; }
    SDL_Window* getWindow() const { return window_; }
    // Null when headless.
    SdlRenderer* getRenderer() const { return renderer_.get(); }

    void setFrameSize(float width, float height);
    Size getFrameSize() const;
    void setDesignResolutionSize(float width, float height);
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Delivers the window's pending input and window changes.
    void pollEvents();
    // Shows the frame just drawn.
    void swapBuffers();
    // A window position (pixels from the top-left) in design units.
    Vec2 toDesign(int x, int y) const;

  private:
    explicit GLView(std::string viewName);
    bool openWindow();
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void switchKeyboard(bool open);

    std::string viewName_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    // The OpenGL finish of the window's context; null when the renderer is not OpenGL's.
    void (*finish_)() = nullptr;
    TouchInput touches_;
    bool touching_ = false;
    bool minimised_ = false;
};

}  // namespace engine
