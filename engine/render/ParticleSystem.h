#pragma once

#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/MathUtil.h"

namespace engine {

// A burst (and optional stream) of simple particles, simulated in the
// update with the engine's random source so a seed fixes every particle.
// A renderer draws `particles()`, each a small quad (or, for confetti, a
// tumbling chip) of its size and colour.
class ParticleSystem : public Component {
public:
    enum class Kind {
        Generic,
        InkSplash,  // blobs thrown out and falling, in the start colour
        Sparkle,    // small twinkling points drifting up
        Confetti,   // coloured chips from the palette, fluttering down
    };
    enum class Space {
        Local,  // particles move with the object (effects parented to the camera)
        World,  // particles stay where they were emitted
    };

    struct Settings {
        Kind kind = Kind::Generic;
        Space space = Space::Local;
        Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
        std::vector<Color> palette;  // confetti picks from it; empty uses startColor
        int burstCount = 20;         // particles emitted at play()
        float ratePerSecond = 0.0f;  // extra emission while playing, for `duration`
        float duration = 1.0f;       // seconds of emission
        bool loop = false;           // restart the emission when it ends
        float lifetime = 1.0f;       // seconds each particle lives
        float speed = 3.0f;          // start speed, world units per second
        float size = 0.2f;           // start size, world units
        float gravity = 1.0f;        // multiple of 9.81 downward
        float spreadDegrees = 180.0f;  // half angle of the emission cone about +y (180: all around)
    };

    struct Particle {
        glm::vec3 position{0.0f};  // in the simulation space
        glm::vec3 velocity{0.0f};
        Color color{1.0f};  // alpha fades over the life (confetti keeps it)
        float baseAlpha = 1.0f;
        float size = 0.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
        float spin = 0.0f;  // degrees, for chips and sparkles
    };

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    const Color& startColor() const { return settings_.startColor; }
    void setStartColor(const Color& color) { settings_.startColor = color; }
    // Play whenever the component becomes enabled (so switching the object
    // off and on restarts the effect). On by default.
    bool playOnEnable() const { return playOnEnable_; }
    void setPlayOnEnable(bool play) { playOnEnable_ = play; }

    // Clears and starts over: a new burst, then the stream. The burst leaves
    // at the next simulation step, so settings changed right after play()
    // (the start colour of a freshly made effect) still apply to it.
    void play();
    // Stops emitting; live particles finish their lives.
    void stop();
    void clear() { particles_.clear(); }
    // Emitting, or particles are still alive.
    bool isPlaying() const { return playing_; }
    // How many times play() has started the effect.
    int playCount() const { return playCount_; }

    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the simulation by `dt` (the update calls it with the frame time).
    void simulate(float dt);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    void emit(int count);
    Particle makeParticle();

    Settings settings_;
    bool playOnEnable_ = true;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstPending_ = false;
    float emitTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    int playCount_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
