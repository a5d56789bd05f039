#pragma once

#include <functional>

#include "core/Event.h"
#include "core/LayerBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class Layout;
}  // namespace engine

// The growth hub: a full-screen sub-screen of the home scene with a bar of four tabs (general
// development, chariot development, combination skills, the generals' catalogue) that shows one
// of those screens at a time. A tab switch hides behind a loading cover until the new screen
// reports being built; a growth screen's back button closes the hub. It keeps no game data.
class Improvepower : public LayerBase, public custom::Event {
  public:
    // What each tab opens. An empty maker is a screen not built yet: its tab takes no touch and
    // opening it directly opens general development instead.
    struct Screens {
        using Maker = std::function<engine::Node*()>;
        Maker generaldev, chariotdev, skilldev, generalbook;
    };
    static Screens& screens();

    static Improvepower* create();
    bool init() override;

    // Shows tab 1 to 4 as selected; the other built tabs take touches again.
    void updateButton(int tab);
    // Removes the growth screen that is shown.
    void deletePreInterface();

    // Switch at once, without a cover.
    void openGeneralDevInterface();
    void openChariotDevInterface();
    void openSkilldevInterface();
    void openGeneralbookInterface();

    void generaldevCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void chariotdevCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void skilldevCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void generalbookCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

    // A growth screen's back button: `picture` takes the press look; on release the back effect,
    // then "NEWHAND_SECOND_BATTLE_DEVELOPER" when `guideStep`, "GOTO_MAIN" and
    // "CLOSE_QIANGHUA_DILAN" (which closes the hub).
    static void backButton(engine::Node* picture, engine::Widget::TouchEventType type,
                           bool guideStep = false);

    // Points a new player at the combination-skill tab: a dark veil with a hole over it that lets
    // a touch through only there.
    void NewHandGuideSkill();

  private:
    void tabCallback(int tab, engine::Widget::TouchEventType type);
    void open(int tab);
    // Adds tab `tab`'s screen; false when it has none or it could not be built.
    bool addScreen(int tab, int depth);
    void liftCover();
    engine::Node* find(const std::string& name) const;

    engine::Node* root_ = nullptr;
    engine::Layout* cover_ = nullptr;
};
