#pragma once

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/UIHelpers.h"
#include "engine/platform/AudioSilent.h"
#include "engine/ui/Text.h"
#include "support/ScreenTest.h"

namespace popup_test {

inline const char* const CLICK = "noname.wav";
inline const char* const TIPS = "tips.mp3";

// A screen test for pop-ups: each opened one is kept alive until the case ends, so a case can
// still look at it after it has left its parent.
class PopUpTest : public screen_test::ScreenTest {
  protected:
    void TearDown() override {
        for (engine::Node* pop : kept_) {
            pop->release();
        }
        kept_.clear();
        ScreenTest::TearDown();
    }

    template <class T>
    T* keep(T* pop) {
        EXPECT_NE(pop, nullptr);
        if (pop) {
            pop->retain();
            kept_.push_back(pop);
        }
        return pop;
    }
    // Added to `parent` (the scene by default) at z 100 and dropped in.
    template <class T>
    T* open(T* pop, engine::Node* parent = nullptr) {
        if (keep(pop)) {
            (parent ? parent : scene())->addChild(pop, 100);
            step(0.5f);
        }
        return pop;
    }

    static engine::Node* in(engine::Node* pop, const std::string& name) {
        engine::Node* node = seekChildByName(pop, name);
        EXPECT_NE(node, nullptr) << name;
        return node;
    }
    static std::string textOf(engine::Node* pop, const std::string& name) {
        auto* text = seekChildByNameWithRetType<engine::Text>(pop, name);
        return text ? text->getString() : "<no text " + name + ">";
    }
    // A touch pressed and released at a world point.
    void tapAt(const engine::Vec2& point) {
        touches().began(1, point);
        touches().ended(1, point);
    }
    // Children of `parent` of kind T at depth `z`.
    template <class T>
    static int childrenAt(engine::Node* parent, int z) {
        int found = 0;
        for (engine::Node* child : parent->getChildren()) {
            found += dynamic_cast<T*>(child) != nullptr && child->getLocalZOrder() == z;
        }
        return found;
    }
    int played(const std::string& effect) {
        const std::vector<std::string> effects = effectsPlayed();
        return static_cast<int>(std::count(effects.begin(), effects.end(), effect));
    }
    int recorded(const data_test::EventRecorder::Name& event) const {
        return static_cast<int>(events.of(event).size());
    }

    // Shoots the open pop-up `pop` as `name` and checks that each of `pictures` stands out of
    // the board `board` it lies on, where their nodes are (away from the words printed on
    // their middles).
    void expectDrawnApart(engine::Node* pop, const std::string& name, const std::string& board,
                          std::initializer_list<const char*> pictures) {
        const screen_test::Screenshot shot = screenshot(name);
        ASSERT_FALSE(shot.rgba.empty()) << name;
        const auto inside = [&](const std::string& node) {
            engine::Node* found = in(pop, node);
            const engine::Size size = found ? found->getContentSize() : engine::Size();
            return found ? shot.at(found->convertToWorldSpace(
                               engine::Vec2(size.width * 0.2f, size.height * 0.35f)))
                         : engine::Color4B();
        };
        const auto distance = [](const engine::Color4B& a, const engine::Color4B& b) {
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        };
        const engine::Color4B under = inside(board);
        for (const char* picture : pictures) {
            EXPECT_GT(distance(inside(picture), under), 60) << name << " " << picture;
        }
    }

  private:
    std::vector<engine::Node*> kept_;
};

}  // namespace popup_test
