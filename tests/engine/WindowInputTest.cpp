/*
 * Feeds hand-made SDL events to the engine and checks what comes out: touches, key events, typed
 * text, application hooks, the visible size and the end of the run. The fixture's helpers address
 * an event to the view's window and push it on SDL's queue, and a test then calls stepFrames to
 * give the engine frames in which to read it. Events pushed together therefore stay in order. The
 * last test has no fixture and drives Application::run itself, so it resets the Director before
 * and after.
 */
#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/IMEDelegate.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/sched/Scheduler.h"
#include "support/WindowTest.h"

namespace {

using engine::Director;
using engine::Vec2;

// Logs both hooks in one list, so that a repeated call or a wrong order shows up in a single
// comparison.
class RecordingApp : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        return launched;
    }
    void applicationDidEnterBackground() override { events.push_back("background"); }
    void applicationWillEnterForeground() override { events.push_back("foreground"); }

    // The answer given to the launch hook; with false, run() is expected to return 1.
    bool launched = true;
    int launches = 0;
    std::vector<std::string> events;
};

// Writes its callbacks into one string so that their order can be compared: text as it comes, "<"
// for a deletion and "|" for losing the keyboard.
class Typing : public engine::IMEDelegate {
  public:
    void insertText(const std::string& text) override { typed += text; }
    void deleteBackward() override { typed += "<"; }
    void didDetachWithIME() override { typed += "|"; }
    std::string typed;
};

class WindowInputTest : public engine_test::WindowTest {
  protected:
    // SDL_PushEvent copies the event into the queue, so the caller's local may go out of scope
    // before the frame that reads it.
    void push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        // Motion and button events are different members of the SDL_Event union, so the position
        // has to be written through the member that matches the type.
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = SDL_GetWindowID(view()->getWindow());
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.windowID = SDL_GetWindowID(view()->getWindow());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        push(event);
    }
    void key(Uint32 type, SDL_Keycode code) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(view()->getWindow());
        event.key.keysym.sym = code;
        push(event);
    }
    void window(Uint8 change) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(view()->getWindow());
        event.window.event = change;
        push(event);
    }
    void text(const char* typed) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(view()->getWindow());
        // Cuts text that does not fit the event's fixed buffer and still ends it with a null.
        SDL_strlcpy(event.text.text, typed, sizeof event.text.text);
        push(event);
    }
    static engine::EventDispatcher* dispatcher() {
        return Director::getInstance()->getEventDispatcher();
    }
};

TEST_F(WindowInputTest, LeftButtonIsATouchInDesignUnits) {
    std::vector<std::string> phases;
    std::vector<Vec2> points;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
        phases.push_back("began");
        points.push_back(touch->getLocation());
        // Claims the touch, so that its move and its end come to this listener too.
        return true;
    };
    listener->onTouchMoved = [&](engine::Touch* touch, engine::Event*) {
        phases.push_back("moved");
        points.push_back(touch->getLocation());
    };
    listener->onTouchEnded = [&](engine::Touch* touch, engine::Event*) {
        phases.push_back("ended");
        points.push_back(touch->getLocation());
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);

    mouse(SDL_MOUSEMOTION, 10, 10);  // no button held: nothing
    // The press, drag and release run from the bottom left to the top right of a 1280 x 720
    // window. SDL counts y downwards, so the middle point becomes 640 / 0.75 = 853.33 and (720 -
    // 360) / 0.75 = 480.
    mouse(SDL_MOUSEBUTTONDOWN, 0, 720);
    mouse(SDL_MOUSEMOTION, 640, 360);
    mouse(SDL_MOUSEBUTTONUP, 1280, 0);
    stepFrames(1);

    // Stops here on a mismatch, because the checks below index three points.
    ASSERT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended"}));
    // 0.75 pixels per design unit, y flipped.
    EXPECT_EQ(points[0], Vec2(0, 0));
    EXPECT_NEAR(points[1].x, 853.33f, 0.01f);
    EXPECT_NEAR(points[1].y, 480.0f, 0.01f);
    EXPECT_NEAR(points[2].x, 1706.67f, 0.01f);
    EXPECT_NEAR(points[2].y, 960.0f, 0.01f);
}

TEST_F(WindowInputTest, EscapeIsTheBackKeyAndTextGoesToTheAttachedField) {
    std::vector<std::string> keys;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        keys.push_back(code == engine::EventKeyboard::KeyCode::KEY_BACK ? "back down" : "other");
    };
    listener->onKeyReleased = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        keys.push_back(code == engine::EventKeyboard::KeyCode::KEY_BACK ? "back up" : "other");
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);

    Typing first;
    Typing second;
    text("lost");  // nobody has the keyboard
    // Uses up "lost" while no field is attached; left in the queue, it would be read after the
    // attach and land in the first field.
    stepFrames(1);
    engine::IMEDispatcher::getInstance()->attachDelegate(&first);
    EXPECT_TRUE(SDL_IsTextInputActive());
    text("兑换");
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_RETURN);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE);
    stepFrames(1);
    // Takes the keyboard from the first field, which is told so and ends its string with "|".
    engine::IMEDispatcher::getInstance()->attachDelegate(&second);
    text("码");
    stepFrames(1);
    engine::IMEDispatcher::getInstance()->detachDelegate(&second);
    EXPECT_FALSE(SDL_IsTextInputActive());

    // Typed text, the deletion, Return as a newline, then the detach. Backspace and Return must
    // not reach the key listener as well, or keys would also hold "other".
    EXPECT_EQ(first.typed, "兑换<\n|");
    EXPECT_EQ(second.typed, "码");
    EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up"}));
}

TEST_F(WindowInputTest, MinimisingAndRestoringCallTheHooksOnceAndClosingEnds) {
    RecordingApp app;
    window(SDL_WINDOWEVENT_MINIMIZED);
    // The doubled events stand for a window system that repeats itself: four events must give two
    // hook calls.
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_RESTORED);
    stepFrames(1);
    EXPECT_EQ(app.events, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_FALSE(Director::getInstance()->isEnded());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    stepFrames(1);
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

TEST_F(WindowInputTest, ResizingKeepsTheHeightAndWidensTheVisibleArea) {
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.windowID = SDL_GetWindowID(view()->getWindow());
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // A 960 x 960 pixel window shows the same 960 units of height, now at one pixel per unit, so
    // the width becomes 960 / 1 = 960.
    resized.window.data1 = 960;
    resized.window.data2 = 960;
    push(resized);
    stepFrames(1);
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), engine::Size(960, 960));
}

TEST(ApplicationRunTest, RunsFramesUntilTheDirectorEnds) {
    engine::Director::reset();
    RecordingApp failing;
    // A refused launch must end run() by itself, since no scheduled callback is there to end the
    // Director.
    failing.launched = false;
    EXPECT_EQ(failing.run(), 1);

    RecordingApp app;
    Director* director = Director::getInstance();
    director->setOpenGLView(engine::GLView::createHeadless("brimel"));
    director->setAnimationInterval(0.001);
    int frames = 0;
    director->getScheduler()->scheduleUpdate(
        [&](float) {
            // Ends the Director from inside the third update. The count of exactly 3 afterwards
            // shows that no further update ran.
            if (++frames == 3) {
                director->end();
            }
        },
        &frames, 0, false);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(frames, 3);
    engine::Director::reset();
}

}  // namespace
