#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// A gravity emitter read from a particle property list. Particles live in the emitter's own
// space, so they move, turn and scale with it. Keys (each optional, "…Variance" adds a random
// spread of ± that much): maxParticles, duration (seconds, -1 forever), particleLifespan,
// emissionRate (default maxParticles / particleLifespan), angle (degrees, 0 to the right,
// counter-clockwise), speed, gravityx, gravityy, radialAcceleration, tangentialAcceleration,
// sourcePositionVariancex / y, startParticleSize, finishParticleSize (-1: as at the start),
// rotationStart, rotationEnd, startColorRed / Green / Blue / Alpha and finishColor… (0 to 1),
// textureFileName (found through the search paths, else next to the list).
//
// Its draws use a generator of its own, never the game's. A list asking for more than
// MAX_PARTICLES particles or MAX_EMISSION_RATE a second gets those, with a log line.
class ParticleSystem : public Node {
  public:
    static constexpr int MAX_PARTICLES = 10000;
    static constexpr float MAX_EMISSION_RATE = 100000.0f;

    // A missing or malformed list logs one line and gives a system that emits nothing.
    static ParticleSystem* create(const std::string& plistFile);
    using Node::init;
    bool init(const std::string& plistFile);
    ~ParticleSystem() override;

    // With it on, the system leaves its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    // Stops emitting; the living particles run out.
    void stopSystem() { active_ = false; }
    void resetSystem();
    bool isActive() const { return active_; }

    int getTotalParticles() const { return maxParticles_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    float getDuration() const { return duration_; }
    float getEmissionRate() const { return emissionRate_; }
    Texture* getTexture() const { return texture_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

  private:
    struct Range {
        float base = 0.0f;
        float variance = 0.0f;
    };
    struct ColorRange {
        Range r, g, b, a;
    };
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float radialAccel;
        float tangentialAccel;
        float colour[4];
        float colourStep[4];
        float size;
        float sizeStep;
        float rotation;
        float rotationStep;
        float timeToLive;
    };

    float pick(const Range& range);
    void emit();

    std::string file_;
    Texture* texture_ = nullptr;
    int maxParticles_ = 0;
    float duration_ = -1.0f;
    float emissionRate_ = 0.0f;
    Range life_, angle_, speed_, radialAccel_, tangentialAccel_;
    Range startSize_, finishSize_, startSpin_, finishSpin_;
    Vec2 gravity_;
    Vec2 sourceVariance_;
    ColorRange startColour_, finishColour_;
    bool finishSizeFollowsStart_ = true;

    std::vector<Particle> particles_;
    bool active_ = false;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0.0f;
    float emitCounter_ = 0.0f;
    std::minstd_rand random_;
};

}  // namespace engine
