/*
 * Emits, moves and draws short-lived particles from the settings in a property list. init() reads
 * the settings as base values with variances, and emit() draws one particle from them with its
 * rates of change worked out in advance. update() adds particles at the emission rate, ages and
 * moves the live ones, and removes the node at the end if asked to. draw() sends them to the
 * renderer as one batch of squares.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Texture.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr float kDegrees = 3.14159265359f / 180.0f;

float number(const VariantMap& map, const std::string& key, float fallback) {
    auto found = map.find(key);
    return found != map.end() ? found->second.asFloat() : fallback;
}

// The value within 0 to `high` (NaN is 0); a value outside is logged.
float clampSetting(float value, float high, const std::string& file, const char* key) {
    // The comparison is false for NaN, which therefore becomes 0. NaN also differs from 0 in the
    // next test, so it is logged like other values out of range.
    const float clamped = value > 0.0f ? std::min(value, high) : 0.0f;
    if (clamped != value) {
        log("ParticleSystem: \"%s\": %s %g is beyond 0 to %g, %g used", file.c_str(), key,
            static_cast<double>(value), static_cast<double>(high), static_cast<double>(clamped));
    }
    return clamped;
}

uint8_t channel(float value) {
    // Variances and steps can carry a colour outside 0 to 1, so it is limited before the
    // conversion; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, value)) * 255.0f));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createWithInit<ParticleSystem>(plistFile);
}

ParticleSystem::~ParticleSystem() {
    if (texture_) {
        texture_->release();
    }
}

bool ParticleSystem::init(const std::string& plistFile) {
    if (!Node::init()) {
        return false;
    }
    file_ = plistFile;
    random_.seed(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() &
                                       0x7fffffff));
    const VariantMap map = FileUtils::getInstance()->getVariantMapFromFile(plistFile);
    if (map.empty()) {
        log("ParticleSystem: \"%s\" holds no particle settings; it emits nothing",
            plistFile.c_str());
        // A list without settings still counts as a successful init.
        return true;
    }
    auto range = [&map](const std::string& key, float fallback) {
        // The variance is read from the same key with a suffix, such as "speed" and
        // "speedVariance"; without that key the value does not vary.
        return Range{number(map, key, fallback), number(map, key + "Variance", 0.0f)};
    };
    auto colour = [&](const std::string& prefix) {
        return ColorRange{range(prefix + "Red", 1.0f), range(prefix + "Green", 1.0f),
                          range(prefix + "Blue", 1.0f), range(prefix + "Alpha", 1.0f)};
    };
    // The limit is applied before the cast, so the float always fits an int. Fractions are cut
    // off.
    maxParticles_ = static_cast<int>(clampSetting(number(map, "maxParticles", 0.0f),
                                                  static_cast<float>(MAX_PARTICLES), plistFile,
                                                  "maxParticles"));
    duration_ = number(map, "duration", -1.0f);
    life_ = range("particleLifespan", 1.0f);
    // Without a rate in the list, the default replaces particles about as fast as they expire: 100
    // particles living 2 seconds give 50 a second. A base life of 0 gives rate 0 instead of a
    // division by zero.
    const float everyLife =
        life_.base > 0.0f ? static_cast<float>(maxParticles_) / life_.base : 0.0f;
    emissionRate_ = clampSetting(number(map, "emissionRate", everyLife), MAX_EMISSION_RATE,
                                 plistFile, "emissionRate");
    angle_ = range("angle", 90.0f);
    speed_ = range("speed", 0.0f);
    radialAccel_ = range("radialAcceleration", 0.0f);
    tangentialAccel_ = range("tangentialAcceleration", 0.0f);
    gravity_ = Vec2(number(map, "gravityx", 0.0f), number(map, "gravityy", 0.0f));
    sourceVariance_ = Vec2(number(map, "sourcePositionVariancex", 0.0f),
                           number(map, "sourcePositionVariancey", 0.0f));
    startSize_ = range("startParticleSize", 16.0f);
    finishSize_ = range("finishParticleSize", -1.0f);
    // A negative finish size, also the default, means that each particle keeps its start size.
    finishSizeFollowsStart_ = finishSize_.base < 0.0f;
    startSpin_ = range("rotationStart", 0.0f);
    finishSpin_ = range("rotationEnd", 0.0f);
    startColour_ = colour("startColor");
    finishColour_ = colour("finishColor");

    auto picture = map.find("textureFileName");
    if (picture != map.end() && !picture->second.asString().empty()) {
        const std::string name = picture->second.asString();
        FileUtils* files = FileUtils::getInstance();
        std::string path = files->fullPathForFilename(name);
        if (path.empty()) {
            // Next to the list itself.
            const std::string list = files->fullPathForFilename(plistFile);
            // "fx/fire.plist" naming "spark.png" gives "fx/spark.png". Without a slash,
            // find_last_of() returns npos, adding 1 wraps to 0, and the name is used alone.
            path = list.substr(0, list.find_last_of('/') + 1) + name;
        }
        texture_ = TextureCache::getInstance()->addImage(path);
        if (texture_) {
            texture_->retain();
        } else {
            log("ParticleSystem: \"%s\" names the missing picture \"%s\"; plain squares instead",
                plistFile.c_str(), name.c_str());
        }
    }
    particles_.reserve(static_cast<size_t>(maxParticles_));
    active_ = true;
    return true;
}

void ParticleSystem::resetSystem() {
    // A restart also drops the live particles and begins the duration anew.
    active_ = maxParticles_ > 0;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    particles_.clear();
}

float ParticleSystem::pick(const Range& range) {
    if (range.variance == 0.0f) {
        return range.base;
    }
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    // Base 90 with variance 10 gives values from 80 up to 100.
    return range.base + range.variance * spread(random_);
}

void ParticleSystem::emit() {
    Particle p{};
    p.timeToLive = std::max(0.0f, pick(life_));
    const float angle = pick(angle_) * kDegrees;
    const float speed = pick(speed_);
    p.position = Vec2(pick(Range{0.0f, sourceVariance_.x}), pick(Range{0.0f, sourceVariance_.y}));
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = pick(radialAccel_);
    p.tangentialAccel = pick(tangentialAccel_);
    const Range* start[4] = {&startColour_.r, &startColour_.g, &startColour_.b, &startColour_.a};
    const Range* finish[4] = {&finishColour_.r, &finishColour_.g, &finishColour_.b,
                              &finishColour_.a};
    // The floor keeps the steps below from dividing by zero when a particle gets no life at all.
    const float life = std::max(p.timeToLive, 1e-6f);
    for (int i = 0; i < 4; ++i) {
        p.colour[i] = pick(*start[i]);
        // Steps are per second, so that update() only has to multiply by the frame time. A size
        // going from 16 to 4 over 2 seconds, for example, changes by -6 a second.
        p.colourStep[i] = (pick(*finish[i]) - p.colour[i]) / life;
    }
    p.size = std::max(0.0f, pick(startSize_));
    const float endSize = finishSizeFollowsStart_ ? p.size : std::max(0.0f, pick(finishSize_));
    p.sizeStep = (endSize - p.size) / life;
    p.rotation = pick(startSpin_);
    p.rotationStep = (pick(finishSpin_) - p.rotation) / life;
    particles_.push_back(p);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Scheduled after the base call has marked the node as running, so the update does not start
    // paused.
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0.0f) {
        emitCounter_ += dt;
        const float every = 1.0f / emissionRate_;
        // The remainder is carried over, so the rate does not depend on the frame time. At 50 a
        // second, a frame of 0.05 emits two particles and keeps 0.01.
        while (emitCounter_ >= every && getParticleCount() < maxParticles_) {
            emit();
            emitCounter_ -= every;
        }
        if (getParticleCount() >= maxParticles_) {
            // While the system is full, time would pile up and come out as a burst once particles
            // expire; at most one interval is kept.
            emitCounter_ = std::min(emitCounter_, every);
        }
        elapsed_ += dt;
        if (duration_ >= 0.0f && elapsed_ >= duration_) {
            stopSystem();
        }
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last particle fills the gap, and the index stays where it is so that this one is
            // handled next. It makes removal cheap but does not keep the order of the particles.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        const float distance = p.position.length();
        // At the node's origin there is no outward direction, so both accelerations that depend on
        // it are zero there.
        const Vec2 radial = distance > 1e-6f ? p.position / distance : Vec2();
        const Vec2 tangential(-radial.y, radial.x);
        // The velocity changes first and the move below uses the new value.
        p.velocity += (gravity_ + radial * p.radialAccel + tangential * p.tangentialAccel) * dt;
        p.position += p.velocity * dt;
        for (int c = 0; c < 4; ++c) {
            p.colour[c] += p.colourStep[c] * dt;
        }
        p.size = std::max(0.0f, p.size + p.sizeStep * dt);
        p.rotation += p.rotationStep * dt;
        ++i;
    }
    // This comes last because the node may leave the tree here. With active_ off, particles
    // already emitted are still played out before the removal.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (particles_.empty()) {
        return;
    }
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(particles_.size() * 4);
    indices.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        const Color4B colour =
            Renderer::tint(*this, Color4B(channel(p.colour[0]), channel(p.colour[1]),
                                          channel(p.colour[2]), channel(p.colour[3])));
        // Clockwise in degrees, as nodes turn.
        const float turn = -p.rotation * kDegrees;
        // Half the side along the turned x axis, with the next line giving the same along y. A
        // size of 10 without rotation gives (5, 0) and (0, 5), so the corners lie 5 from the
        // centre each way.
        const Vec2 across = Vec2(std::cos(turn), std::sin(turn)) * (p.size / 2);
        const Vec2 up(-across.y, across.x);
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({transform.apply(p.position - across - up), colour, Vec2(0, 1)});
        vertices.push_back({transform.apply(p.position + across - up), colour, Vec2(1, 1)});
        vertices.push_back({transform.apply(p.position - across + up), colour, Vec2(0, 0)});
        vertices.push_back({transform.apply(p.position + across + up), colour, Vec2(1, 0)});
        // Two triangles share the edge between the second and third corners. Each particle adds
        // four vertices, so the third one starts at base 8.
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    // The texture is null when the list names no picture or it could not be loaded.
    renderer.drawTriangles(texture_, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
}

}  // namespace engine
