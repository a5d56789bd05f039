// A particle list, emitting for two seconds and drawn.
#include "FuzzSupport.h"
#include "engine/base/AffineTransform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Scene* scene = fuzz::scene();
    fuzz::writeInput(data, size, "input.plist");
    engine::ParticleSystem* system = engine::ParticleSystem::create("input.plist");
    scene->addChild(system);
    // Four steps of 0.5 s make the two seconds, with the system updated in each while it is in the
    // scene.
    fuzz::runFrames(4, 0.5f);
    engine::HeadlessRenderer renderer;
    system->draw(renderer, engine::AffineTransform::IDENTITY);
    system->removeFromParent();
    // This last frame drains the pool, so objects let go by the removal do not pile up across
    // inputs.
    fuzz::runFrames(1);
    return 0;
}
