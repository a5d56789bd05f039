/*
 * Shows a fading logo for a fixed time and then replaces itself with the loading scene. init()
 * builds everything and starts one sequence on the layer, which in turn starts the logo's own
 * fade. The two run side by side and agree only through their durations.
 */
#include "app/Logo.h"

#include <algorithm>

#include "app/Loading.h"
#include "core/UIHelpers.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

engine::Scene* Logo::createScene() {
    return sceneWith(create());
}

Logo* Logo::create() {
    return engine::createWithInit<Logo>();
}

bool Logo::init() {
    if (!LayerColor::init(engine::Color4B(0, 0, 0, 0))) {
        return false;
    }
    // The layer's own transparency is not the logo's.
    setCascadeOpacityEnabled(false);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Without its picture the logo is left out; the start goes on all the same.
    engine::Sprite* logo = engine::Sprite::create("logo.png");
    if (logo) {
        const engine::Size size = logo->getContentSize();
        logo->setPosition(visible.width / 2, visible.height / 2);
        // A 640 x 320 picture in a 1280 x 960 area gives min(2, 3) = 2, times 0.6 = 1.2, so it is
        // drawn 768 wide, 60% of the width.
        logo->setScale(LOGO_SHARE *
                       std::min(visible.width / size.width, visible.height / size.height));
        logo->setOpacity(0);
        addChild(logo, 1);
    }
    // The layer waits 1.5 seconds on its own, equal to the 0.5 + 0.7 + 0.3 of the logo's fade, so
    // a change to one fade time must be matched in HANDOVER_SECONDS. The wait does not depend on
    // the logo being there.
    runAction(engine::Sequence::create(
        engine::CallFunc::create([logo] {
            if (logo) {
                logo->runAction(
                    engine::Sequence::create(engine::FadeIn::create(FADE_IN_SECONDS),
                                             engine::DelayTime::create(HOLD_SECONDS),
                                             engine::FadeOut::create(FADE_OUT_SECONDS)));
            }
        }),
        engine::DelayTime::create(HANDOVER_SECONDS), engine::CallFunc::create([] {
            engine::Director::getInstance()->replaceScene(Loading::createScene());
        })));
    return true;
}
