/*
 * Builds a touch-blocking layer in init(): a grey cover first, then a loading picture drawn above
 * it. Touches on the cover go to pause_quit, whose empty body ends them there.
 */
#include "core/WebPop.h"

#include "core/SwallowingLayout.h"
#include "engine/action/FadeIn.h"
#include "engine/base/Create.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"

namespace {

constexpr float FADE_SECONDS = 1.5f;

}  // namespace

WebPop* WebPop::create() {
    return engine::createWithInit<WebPop>();
}

bool WebPop::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::Layout* cover = createSwallowingLayout(visible, engine::Vec2(0, 0));
    cover->setBackGroundColor(engine::Color3B(127, 127, 127));
    cover->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
        pause_quit(sender, type);
    });
    addChild(cover);

    engine::Sprite* loading = engine::Sprite::create("loading.png");
    loading->setPosition(visible.width / 2, visible.height / 2);
    // FadeIn raises the opacity over time, so the picture has to start invisible; without this
    // line it would show in full from the first frame.
    loading->setOpacity(0);
    loading->runAction(engine::FadeIn::create(FADE_SECONDS));
    addChild(loading, 1);
    return true;
}

void WebPop::pause_quit(engine::Ref*, engine::Widget::TouchEventType) {}
