/*
 * Emits, moves and retires short-lived particles, one simulate() step per update. play() only arms
 * the effect: the next step with a positive dt releases the burst, moves and fades what is alive,
 * drops what has expired and then adds the stream. emitting_ says new particles may still come,
 * while playing_ also covers those still alive, and simulate() does nothing once it is false.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

// A direction inside the cone of `halfAngle` degrees about +y.
glm::vec3 coneDirection(Random& random, float halfAngle) {
    const float maxAngle = glm::radians(std::clamp(halfAngle, 0.0f, 180.0f));
    // Uniform over the cap: cos(theta) uniform between cos(max) and 1.
    const float cosTheta = random.range(std::cos(maxAngle), 1.0f);
    // Rounding can push the difference just below zero, and sqrt would then give NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.range(0.0f, glm::two_pi<float>());
    return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

}  // namespace

void ParticleSystem::play() {
    particles_.clear();
    playing_ = true;
    emitting_ = true;
    emitTime_ = 0.0f;
    emitCarry_ = 0.0f;
    ++playCount_;
    burstPending_ = true;
}

void ParticleSystem::stop() {
    emitting_ = false;
    burstPending_ = false;
    // simulate() returns early unless playing_ is set, so it stays true while particles remain to
    // be finished.
    playing_ = !particles_.empty();
}

void ParticleSystem::onEnable() {
    if (playOnEnable_) play();
}

void ParticleSystem::onDisable() {
    emitting_ = false;
    burstPending_ = false;
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::onUpdate() {
    simulate(Engine::current().time().deltaTime);
    // Asked for after the step, so the step that ends the effect requests no further frame.
    if (playing_) Engine::current().requestFrame();
}

ParticleSystem::Particle ParticleSystem::makeParticle() {
    Random& random = Engine::current().random();
    Particle p;
    const glm::vec3 dir = coneDirection(random, settings_.spreadDegrees);
    p.velocity = dir * settings_.speed * random.range(0.5f, 1.0f);
    p.lifetime = settings_.lifetime * random.range(0.8f, 1.0f);
    p.size = settings_.size * random.range(0.7f, 1.0f);
    p.spin = random.range(0.0f, 360.0f);
    p.color = settings_.startColor;
    if (settings_.kind == Kind::Confetti && !settings_.palette.empty()) {
        p.color = settings_.palette[static_cast<std::size_t>(random.range(0, static_cast<int>(settings_.palette.size())))];
    }
    // Fading starts from this value at each step; scaling color.a itself would compound the fade.
    p.baseAlpha = p.color.a;
    // World particles take the object's position and orientation once, here; local ones start at
    // the origin.
    if (settings_.space == Space::World) {
        p.position = transform().position();
        p.velocity = transform().transformDirection(p.velocity);
    }
    return p;
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) particles_.push_back(makeParticle());
}

void ParticleSystem::simulate(float dt) {
    if (!playing_ || dt <= 0.0f) return;
    if (burstPending_) {
        burstPending_ = false;
        emit(settings_.burstCount);
    }
    // Gravity pulls down in the world; in local space that is the object's down.
    glm::vec3 down{0.0f, -1.0f, 0.0f};
    if (settings_.space == Space::Local) down = transform().inverseTransformDirection(down);
    // Confetti and sparkles drift: drag keeps them floating.
    const float drag = settings_.kind == Kind::Confetti ? 2.0f : settings_.kind == Kind::Sparkle ? 1.0f : 0.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += down * (settings_.gravity * kGravity * dt);
        // Exponential decay gives the same damping factor for one long step as for two half steps.
        p.velocity *= std::exp(-drag * dt);
        p.position += p.velocity * dt;
        p.spin += 360.0f * dt;
        const float fade = 1.0f - std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.color.a = p.baseAlpha * (settings_.kind == Kind::Confetti ? 1.0f : fade);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        emitTime_ += dt;
        if (settings_.ratePerSecond > 0.0f) {
            // Carries the fraction over: at 10 per second and a dt of 0.25, 2.5 emits 2 and keeps
            // 0.5, then 3.0 emits 3.
            emitCarry_ += settings_.ratePerSecond * dt;
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            // Added after the movement loop, so these particles first age and move in the next
            // step.
            emit(n);
        }
        if (emitTime_ >= settings_.duration) {
            if (settings_.loop) {
                emitTime_ = 0.0f;
                emit(settings_.burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    playing_ = emitting_ || !particles_.empty();
}

}  // namespace engine
