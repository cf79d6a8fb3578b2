#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "core/GameSound.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Resources.h"
#include "garden/CropAssets.h"
#include "garden/Garden.h"

namespace {

constexpr int kRate = 48000;

// Mixes the game's sound in step with game time, as a device would play it,
// and notes when the screen shows each kind of event, judged from the scene
// alone: a pair placed (the board starts resolving), crops matched (the
// level's match count rises), a crop bursting (its ink splash appears), the
// level won.
class Ear : public engine::Component {
public:
    engine::AudioMixer* Mixer = nullptr;
    std::vector<float> Out;  // interleaved stereo from StartTime on
    double StartTime = -1.0;
    std::vector<double> Placed, Matched, Popped, Won;

    double Now() const { return engine::Engine::current().time().time; }

protected:
    void onLateUpdate() override {
        const float dt = engine::Engine::current().time().deltaTime;
        if (StartTime < 0.0) StartTime = Now() - dt;
        carry_ += double(dt) * kRate;
        const int frames = int(carry_);
        carry_ -= frames;
        const std::size_t at = Out.size();
        Out.resize(at + std::size_t(frames) * 2);
        if (frames > 0) Mixer->mix(Out.data() + at, frames);

        const Garden* g = Garden::_instance.get();
        const bool busy = Garden::Busy();
        if (busy && !busy_) Placed.push_back(Now());
        busy_ = busy;
        const int matched = g ? g->LevelPopCount : 0;
        if (matched > matched_) Matched.push_back(Now());
        matched_ = matched;
        int inks = 0;
        for (const engine::Object* o : engine::Engine::current().scene().objects()) inks += o->name() == "Ink";
        if (inks > inks_) Popped.push_back(Now());
        inks_ = inks;
        if (GameBase::LevelFinished() && GameBase::LevelSuccess() && !won_) Won.push_back(Now());
        won_ = GameBase::LevelFinished();
    }

private:
    double carry_ = 0.0;
    bool busy_ = false, won_ = false;
    int matched_ = 0, inks_ = 0;
};

class GameSoundTest : public testsupport::PlayTest {
protected:
    ~GameSoundTest() override { engine::AudioOutput::setCurrent(nullptr); }

    Ear& listen() {
        engine::AudioOutput::setCurrent(&mixer);
        auto& ear = session->engine().persistentScene().createObject("Ear").addComponent<Ear>();
        ear.Mixer = &mixer;
        return ear;
    }

    // Boots the first day with seeds 1, 2, ... until the autoplayer wins it, listening throughout.
    Ear* winFirstDay(bool sound) {
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            boot(0, seed);
            GameOptions::Sound(sound);
            Ear& ear = listen();
            if (AutoPlayer(*automation).playLevel(120.0).success) return &ear;
        }
        return nullptr;
    }

    // The loudest sample from `from` to `from + seconds` of game time.
    static float PeakAround(const Ear& ear, double from, double seconds) {
        const auto begin = std::size_t(std::max(0.0, (from - ear.StartTime) * kRate)) * 2;
        const auto end = std::min(ear.Out.size(), std::size_t((from + seconds - ear.StartTime) * kRate) * 2);
        float peak = 0.0f;
        for (std::size_t i = begin; i < end; ++i) peak = std::max(peak, std::fabs(ear.Out[i]));
        return peak;
    }

    engine::AudioMixer mixer{kRate};
};

TEST_F(GameSoundTest, EveryKindOfEventIsHeardWithin50msOfWhatTheScreenShows) {
    Ear* ear = winFirstDay(true);
    ASSERT_NE(ear, nullptr);
    run("step 2.0");
    const double pressed = ear->Now();
    ASSERT_TRUE(run("press Next")["ok"]);
    run("step 0.2");

    // The music alone, before the first touch, is the floor every event must rise above.
    const float music = PeakAround(*ear, ear->StartTime, 0.9);
    EXPECT_GT(music, 0.0f) << "the background music plays";
    struct Kind {
        const char* what;
        std::vector<double> times;
    };
    const Kind kinds[] = {{"placement", ear->Placed}, {"match", ear->Matched}, {"pop", ear->Popped},
                          {"win", ear->Won}, {"button", {pressed}}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        ASSERT_FALSE(k.times.empty());
        for (double t : k.times) {
            // The frame that shows the event began one frame before its end-of-frame time stamp.
            const float peak = PeakAround(*ear, t - 1.0 / 60.0, 1.0 / 60.0 + 0.05);
            EXPECT_GT(peak, std::max(0.05f, 1.5f * music)) << "at " << t << " s";
        }
    }
    EXPECT_LE(PeakAround(*ear, ear->StartTime, 1e9), 1.0f);
    // The whole day as heard, music, pops, growth and fanfare together, stays
    // clear of the limiter: at most -3 dBFS.
    std::printf("whole-day peak %.1f dBFS\n", 20.0 * std::log10(std::max(1e-9f, PeakAround(*ear, ear->StartTime, 1e9))));
    EXPECT_LE(PeakAround(*ear, ear->StartTime, 1e9), 0.708f);
}

TEST_F(GameSoundTest, WithTheSoundSwitchOffTheWholeRunIsSilent) {
    Ear* ear = winFirstDay(false);
    ASSERT_NE(ear, nullptr);
    run("step 2.0");
    ASSERT_TRUE(run("press Next")["ok"]);
    run("step 1.0");
    ASSERT_GT(ear->Out.size(), std::size_t(kRate) * 2);
    EXPECT_EQ(PeakAround(*ear, ear->StartTime, 1e9), 0.0f);
}

TEST(GameSoundNames, EveryClipOfTheGameIsRegisteredAndRendersNonSilent) {
    RegisterCropAssets(*std::make_unique<engine::Resources>());
    for (const char* name : {"Button", "Praise", "Win", "Lose", "NewBest", "RoundUp", "Music", "PickUp", "Turn",
                             "FlyBack", "Place", "Grow", "Pop", "Match", "BombPickUp", "Refuse", "Blast"}) {
        SCOPED_TRACE(name);
        const auto clip = GameSound::Clip(name);
        ASSERT_NE(clip, nullptr);
        const auto& s = clip->samples();
        ASSERT_FALSE(s.empty());
        EXPECT_GT(*std::max_element(s.begin(), s.end()), 0.02f);
        EXPECT_LT(std::fabs(s.front()) + std::fabs(s.back()), 1e-2f) << "starts and ends at silence";
    }
    EXPECT_EQ(GameSound::Clip("NoSuchSound"), nullptr);
}

}  // namespace
