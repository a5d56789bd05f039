#pragma once

#include <string>

#include "core/LayerBase.h"
#include "core/UIHelpers.h"
#include "engine/base/Create.h"
#include "engine/ui/Text.h"
#include "home/Main.h"
#include "support/ScreenTest.h"

namespace home_test {

// A sub-screen stand-in the host can open and close.
class StandIn : public LayerBase {
  public:
    static StandIn* create() { return engine::createWithInit<StandIn>(); }
};

// The home scene's layer in a running scene at the 1280 x 720 of the layouts' examples. The
// host's table of screens is restored after each case, so a case may put stand-ins in it.
class HomeFixture : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        useVisible(Visible::EXAMPLES);
        saved = Main::screens();
    }
    void TearDown() override {
        Main::screens() = saved;
        ScreenTest::TearDown();
    }

    // A new home layer in place of the last one, after its first frame.
    Main* open(int mode = 0) {
        if (home) {
            home->removeFromParent();
        }
        home = Main::create(mode);
        scene()->addChild(home);
        step(FRAME);
        return home;
    }
    engine::Node* node(const std::string& name) const { return seekChildByName(home, name); }
    std::string text(const std::string& name) const {
        auto* label = dynamic_cast<engine::Text*>(node(name));
        return label ? label->getString() : "<none>";
    }
    using ScreenTest::tap;
    void tap(const std::string& name) { tap(node(name)); }
    template <class T>
    int childrenOf() const {
        int count = 0;
        for (engine::Node* child : home->getChildren()) {
            count += dynamic_cast<T*>(child) != nullptr;
        }
        return count;
    }

    Main::Screens saved;
    Main* home = nullptr;
};

}  // namespace home_test
