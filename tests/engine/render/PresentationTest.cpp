/*
 * Drives an Engine by hand, with fixed time steps instead of a real clock, and checks particles,
 * audio sources, renderer collection and input from the state they report. Each test that needs
 * game time builds its own Engine, so scene, random seed and elapsed time start fresh. The current
 * audio output, the input direction and the gyroscope are reached through static calls and outlive
 * a test, so the tests using them put them back before they end.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

// The burst lives 1 s. After 0.1 + 0.3 = 0.4 s it still plays, and the further 1.0 s takes it to
// 1.4 s, past the lifetime, so the effect must stop by itself and hold no particles.
TEST(ParticleSystem, ReactivationRestartsTheEffect) {
    Engine engine;
    engine.random().setSeed(7);
    Object& fx = engine.scene().createObject("FX");
    auto& ps = fx.addComponent<ParticleSystem>();  // plays on enable
    ps.settings().burstCount = 12;
    ps.settings().lifetime = 1.0f;
    ps.play();
    ps.setStartColor({0, 0, 1, 0.8f});  // set right after creation, as effects are tinted
    EXPECT_TRUE(ps.isPlaying());
    engine.step(0.1f);
    ASSERT_EQ(ps.particles().size(), 12u);
    EXPECT_EQ(ps.particles().front().color.b, 1.0f);
    engine.step(0.3f);
    EXPECT_TRUE(ps.isPlaying());
    engine.run(1.0, 0.1f);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.particles().empty());

    // Plays have already happened by now, so only the difference counts: one off and on cycle must
    // add exactly one play.
    const int plays = ps.playCount();
    fx.setActive(false);
    EXPECT_FALSE(ps.isPlaying());
    fx.setActive(true);
    EXPECT_EQ(ps.playCount(), plays + 1);
    EXPECT_TRUE(ps.isPlaying());
    engine.step(0.1f);
    // Exactly 12 again: the restart emits a full burst and nothing from the earlier run is added
    // to it.
    EXPECT_EQ(ps.particles().size(), 12u);
}

TEST(ParticleSystem, SeedFixesEveryParticle) {
    // Every call builds a new Engine, so the seed is the only input that differs between runs.
    // Each particle adds x, y and green to the list; green is 0 in one palette colour and 1 in the
    // other, so colour choice is compared along with position.
    auto run = [](std::uint64_t seed) {
        Engine engine;
        engine.random().setSeed(seed);
        auto& ps = engine.scene().createObject("FX").addComponent<ParticleSystem>();
        ps.settings().kind = ParticleSystem::Kind::Confetti;
        ps.settings().palette = {{1, 0, 0, 1}, {0, 1, 0, 1}};
        ps.play();
        engine.run(0.3, 0.05f);
        std::vector<float> out;
        for (const auto& p : ps.particles()) out.insert(out.end(), {p.position.x, p.position.y, p.color.g});
        return out;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

namespace {

// Stands in for a sound device and keeps the name of each clip it is asked to play, in order.
struct RecordingOutput final : AudioOutput {
    std::vector<std::string> played;
    int stops = 0;
    void play(const AudioClip& clip, float, bool, std::uint64_t) override { played.push_back(clip.name()); }
    void stop(std::uint64_t) override { ++stops; }
};

}  // namespace

TEST(AudioSource, IsPlayingFollowsTheClipLengthInGameTime) {
    Engine engine;
    AudioClip::Synth tone;
    tone.duration = 1.0f;
    auto clip = std::make_shared<AudioClip>(AudioClip::fromSynth("tap", tone));
    auto& source = engine.scene().createObject("Hand").addComponent<AudioSource>();
    source.setClip(clip);
    EXPECT_FALSE(source.isPlaying());

    source.play();  // no output: silent, still timed
    engine.run(0.9, 0.1f);
    EXPECT_TRUE(source.isPlaying());
    // 0.9 + 0.09 = 0.99 s is just short of the 1 s clip, and the next 0.02 s brings it to 1.01 s,
    // just past the end.
    engine.step(0.09f);
    EXPECT_TRUE(source.isPlaying());
    engine.step(0.02f);
    EXPECT_FALSE(source.isPlaying());

    RecordingOutput output;
    // The output is a local registered by address. It is destroyed before the engine, which was
    // declared earlier, so it has to be unregistered at the end of its use.
    AudioOutput::setCurrent(&output);
    source.play();
    engine.run(0.9, 0.1f);
    source.play();  // restarts the timeline
    engine.run(0.9, 0.1f);
    // 1.8 s have passed since the first play but only 0.9 s since the second, so the source is
    // still within the clip. Both plays reached the output; the silent one before it was
    // registered is not in the list.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(output.played, (std::vector<std::string>{"tap", "tap"}));
    source.setLoop(true);
    source.play();
    engine.run(5.0, 0.1f);
    EXPECT_TRUE(source.isPlaying());
    // A looping source has no end of its own, yet deactivating its object must end it.
    source.object().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    AudioOutput::setCurrent(nullptr);

    // 48000 samples over 2 channels are 24000 per channel, which at 24000 per second last 1 s.
    const AudioClip pcm = AudioClip::fromSamples("pcm", std::vector<float>(48000), 24000, 2);
    EXPECT_FLOAT_EQ(pcm.length(), 1.0f);
}

TEST(Renderer, CollectsActiveDescendantsAndCopiesOwnMaterialOnDemand) {
    Engine engine;
    Scene& scene = engine.scene();
    Object& root = scene.createObject("Crop");
    Object& shown = scene.createObject("View1", &root);
    Object& hidden = scene.createObject("View2", &root);
    auto& a = root.addComponent<MeshRenderer>();
    auto& b = shown.addComponent<MeshRenderer>();
    hidden.addComponent<MeshRenderer>();
    hidden.setActive(false);
    b.setEnabled(false);  // switched off, but still collected for colouring
    // The root's own renderer comes first, then its descendants'. An inactive object is left out,
    // while a disabled component on an active object stays in.
    const auto renderers = Renderer::collect(root);
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0], &a);
    EXPECT_EQ(renderers[1], &b);

    auto red = std::make_shared<Material>("Red", Color{1, 0, 0, 1});
    a.setSharedMaterial(red);
    b.setSharedMaterial(red);
    // Both renderers share one red material. Asking for a's own material gives it a private copy,
    // so turning that blue must leave b red.
    a.material().setColor({0, 0, 1, 1});
    EXPECT_EQ(b.sharedMaterial()->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(a.sharedMaterial()->color(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(&a.material(), a.sharedMaterial().get());  // one copy, kept
}

TEST(Input, DirectionIsClampedAndGyroscopeReadsZeroWithoutDevice) {
    Input::reset();
    Input::setDirection({2.0f, -0.5f, true});
    EXPECT_FLOAT_EQ(Input::direction().x, 1.0f);
    EXPECT_FLOAT_EQ(Input::direction().y, -0.5f);
    EXPECT_TRUE(Input::direction().pressed);

    Gyroscope& gyro = Gyroscope::instance();
    gyro.setEnabled(true);
    EXPECT_EQ(gyro.rotationRateUnbiased(), glm::vec3(0.0f));
    // A supplied reading shows only while the gyroscope is enabled; disabling it brings the rate
    // back to zero.
    gyro.setReading({0.1f, 0.2f, 0.3f}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(gyro.rotationRateUnbiased(), glm::vec3(0.1f, 0.2f, 0.3f));
    gyro.setEnabled(false);
    EXPECT_EQ(gyro.rotationRateUnbiased(), glm::vec3(0.0f));
    Input::reset();
    EXPECT_FALSE(Input::direction().pressed);
    EXPECT_FALSE(gyro.hasDevice());
}
