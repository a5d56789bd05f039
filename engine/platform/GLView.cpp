/*
 * Opens the SDL window and its renderer, turns SDL events into engine calls, and presents finished
 * frames. openWindow() acquires the video subsystem, window and renderer in that order, and its
 * failure paths and the destructor give them back in reverse. Events flow from pollEvents()
 * through handle() to the touch input, the director, the application or the IME dispatcher. Frame
 * size and design resolution live in the director, so the size functions forward to it and also
 * work headless. A null window_ marks a headless view, for which polling, presenting and teardown
 * do nothing.
 */
#include "engine/platform/GLView.h"

#include <SDL.h>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {

// In field order: 8 bits each for red, green, blue and alpha, 24 for depth, 8 for stencil. Shared
// by all views and read by openWindow(), so a change made after a window is open does not reach
// that window.
GLContextAttrs contextAttrs = {8, 8, 8, 8, 24, 8};

// The mouse is the one touch.
constexpr int kMouseTouch = 0;

}  // namespace

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs;
}

// The touch input is tied to the director's event dispatcher here, for headless views as well.
GLView::GLView(std::string viewName)
    : viewName_(std::move(viewName)), touches_(Director::getInstance()->getEventDispatcher()) {}

// A failed openWindow() leaves window_ null, so the delete finds nothing of SDL's to free. On
// success the view goes through autoreleased() and the caller must not delete it.
GLView* GLView::create(const std::string& viewName) {
    auto* view = new GLView(viewName);
    if (!view->openWindow()) {
        delete view;
        return nullptr;
    }
    return autoreleased(view);
}

GLView* GLView::createHeadless(const std::string& viewName) {
    return autoreleased(new GLView(viewName));
}

bool GLView::openWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("GLView: no video: %s", SDL_GetError());
        return false;
    }
    // SDL applies these attributes when it creates an OpenGL window, so they have to be set before
    // SDL_CreateWindow().
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, contextAttrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, contextAttrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, contextAttrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, contextAttrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, contextAttrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, contextAttrs.stencilBits);
    const Size frame = Director::getInstance()->getFrameSize();
    window_ = SDL_CreateWindow(viewName_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(frame.width), static_cast<int>(frame.height),
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        log("GLView: cannot open the window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Naming a driver makes SDL turn render batching off by default, so the second hint asks for
    // it explicitly.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    sdlRenderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdlRenderer_) {
        log("GLView: no OpenGL renderer (%s), trying any other", SDL_GetError());
        // Clears the driver wish and drops the demand for acceleration, so a software renderer
        // will do. Render targets are still required.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    }
    if (!sdlRenderer_) {
        log("GLView: no renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window_);
        // Must be null before returning: create() deletes the view next, and the destructor would
        // otherwise destroy the window and quit the subsystem a second time.
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    // Looked up only now because the address belongs to an OpenGL context, which the renderer has
    // just set up.
    finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    // Pictures are decoded as they load (on the loader's thread for asynchronous loads).
    TextureCache::getInstance()->setDecodePixels(true);
    // The dispatcher keeps this lambda, and with it `this`, until the destructor clears it.
    IMEDispatcher::getInstance()->setKeyboardSwitch([this](bool open) { switchKeyboard(open); });
    // SDL can start with text input already on; it stays off here until a delegate takes the
    // keyboard.
    SDL_StopTextInput();
    return true;
}

GLView::~GLView() {
    if (!window_) {
        return;
    }
    // The order matters: the stored lambda points at this view, so it goes first. Then renderer_,
    // which was built on sdlRenderer_, goes before the SDL renderer, and that before its window.
    IMEDispatcher::getInstance()->setKeyboardSwitch(nullptr);
    renderer_.reset();
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The window takes whole pixels, so 800.7 becomes 800 there, while the director is given the
// unrounded value. The size event that SDL may send afterwards passes the window's own size to the
// director.
void GLView::setFrameSize(float width, float height) {
    if (window_) {
        SDL_SetWindowSize(window_, static_cast<int>(width), static_cast<int>(height));
    }
    Director::getInstance()->setFrameSize(width, height);
}

Size GLView::getFrameSize() const {
    return Director::getInstance()->getFrameSize();
}

void GLView::setDesignResolutionSize(float width, float height) {
    Director::getInstance()->setDesignResolutionSize(width, height);
}

Size GLView::getVisibleSize() const {
    return Director::getInstance()->getVisibleSize();
}

Vec2 GLView::getVisibleOrigin() const {
    return Director::getInstance()->getVisibleOrigin();
}

// Flips y, since SDL counts down from the top and design units count up from the bottom. With a
// frame height of 720 and a scale of 2, the pixel (100, 20) becomes (50, 350). A scale of zero or
// less gives the origin instead of a division by zero.
Vec2 GLView::toDesign(int x, int y) const {
    const Director* director = Director::getInstance();
    const float scale = director->getFrameScale();
    const float height = director->getFrameSize().height;
    if (scale <= 0.0f) {
        return Vec2();
    }
    return Vec2(static_cast<float>(x) / scale, (height - static_cast<float>(y)) / scale);
}

void GLView::pollEvents() {
    if (!window_) {
        return;
    }
    SDL_Event event;
    // Empties the queue, so a press, its moves and its release may all be delivered within one
    // frame.
    while (SDL_PollEvent(&event)) {
        handle(event);
    }
}

void GLView::swapBuffers() {
    if (!sdlRenderer_) {
        return;
    }
    SDL_RenderPresent(sdlRenderer_);
    // One frame in flight at most: a driver that draws on the processor (Mesa's software
    // rasterizer, where no graphics card is) otherwise queues frames it has not drawn yet, and
    // its memory grows without bound whenever it falls behind.
    if (finish_) {
        finish_();
    }
}

void GLView::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Director::getInstance()->end();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // touching_ pairs each beginning with one end or cancellation. Other buttons are
            // ignored, and motion counts only while the left button is held.
            if (event.button.button == SDL_BUTTON_LEFT && !touching_) {
                touching_ = true;
                touches_.began(kMouseTouch, toDesign(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (touching_) {
                touches_.moved(kMouseTouch, toDesign(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && touching_) {
                touching_ = false;
                touches_.ended(kMouseTouch, toDesign(event.button.x, event.button.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event);
            break;
        case SDL_TEXTINPUT:
            IMEDispatcher::getInstance()->dispatchInsertText(event.text.text);
            break;
        default:
            break;
    }
}

void GLView::handleWindowEvent(const SDL_Event& event) {
    Application* application = Application::getInstance();
    switch (event.window.event) {
        // Covers resizing by the user as well as by setFrameSize(); data1 is the new width and
        // data2 the new height.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Director::getInstance()->setFrameSize(static_cast<float>(event.window.data1),
                                                  static_cast<float>(event.window.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised_) {
                minimised_ = true;
                if (application) {
                    application->applicationDidEnterBackground();
                }
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // SDL also reports a restore when a maximised window returns to normal size. The flag
            // lets the foreground hook run only after the background hook.
            if (minimised_) {
                minimised_ = false;
                if (application) {
                    application->applicationWillEnterForeground();
                }
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press that loses the window never gets its release.
            if (touching_) {
                // With the flag down, a release that does arrive later is ignored, so the touch is
                // not ended after being cancelled. Focus events carry no position, so the mouse is
                // asked for it.
                touching_ = false;
                int x = 0;
                int y = 0;
                SDL_GetMouseState(&x, &y);
                touches_.cancelled(kMouseTouch, toDesign(x, y));
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // Closing the last window makes SDL send SDL_QUIT too, so end() may be called twice
            // for one close.
            Director::getInstance()->end();
            break;
        default:
            break;
    }
}

void GLView::handleKey(const SDL_Event& event) {
    const bool pressed = event.type == SDL_KEYDOWN;
    IMEDispatcher* ime = IMEDispatcher::getInstance();
    switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
            // Press and release are both dispatched, but a held key counts as one press.
            if (!event.key.repeat) {
                EventKeyboard key(EventKeyboard::KeyCode::KEY_BACK, pressed);
                Director::getInstance()->getEventDispatcher()->dispatchEvent(&key);
            }
            break;
        case SDLK_BACKSPACE:
            // Repeats are let through, so holding Backspace keeps deleting.
            if (pressed) {
                ime->dispatchDeleteBackward();
            }
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (pressed) {
                // SDL sends no text event for Return, so the newline is supplied here. Other
                // characters come through SDL_TEXTINPUT.
                ime->dispatchInsertText("\n");
            }
            break;
        default:
            break;
    }
}

void GLView::switchKeyboard(bool open) {
    if (open) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace engine
