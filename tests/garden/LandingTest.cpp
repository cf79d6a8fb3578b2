#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "core/GameSound.h"
#include "engine/audio/AudioMixer.h"
#include <glm/gtc/quaternion.hpp>
#include "engine/camera/Camera.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Screen.h"
#include "garden/Hand.h"
#include "support/CropFixture.h"

namespace {

constexpr int kFinger = 1;

// Where the dragged pair will land, as the player sees it: through the
// finger, on the largest board, at the reference screen and a small one.
class LandingTest : public CropTest {
protected:
    ~LandingTest() override { engine::Screen::reset(); }

    // The endless garden grown to 7 x 7, the camera settled, the pair dealt.
    void bigBoard(glm::vec2 screenSize) {
        engine::Screen::setSize(screenSize);
        loadCrop(0, 3, true);
        engine.step(kFrame);
        run(1.6f);
        for (int grow = 0; grow < 2; ++grow) {
            garden().Size += 1;
            garden().ExpandField();
            run(1.0f);
        }
        run(2.0f);
        ASSERT_EQ(garden().Size, 7);
        ASSERT_TRUE(hand().L);
    }
    static Hand& hand() { return *engine::Engine::current().scene().findComponent<Hand>(true); }

    static glm::vec2 screen(const glm::vec3& world) {
        const glm::vec3 p = engine::Camera::main()->worldToScreen(world);
        return {p.x, p.y};
    }
    // The middle of a field's drawn top, as the player sees it.
    static glm::vec2 tileCentre(const Field& f) { return screen(f.transform().transformPoint({0.0f, 0.1f, 0.0f})); }
    // Whether the screen point lies on the field's drawn top face (at its present swell).
    static bool onTile(const Field& f, glm::vec2 p) {
        const float h = 1.15f / 2.0f;
        const std::array<glm::vec2, 4> q = {screen(f.transform().transformPoint({-h, 0.1f, -h})),
                                            screen(f.transform().transformPoint({h, 0.1f, -h})),
                                            screen(f.transform().transformPoint({h, 0.1f, h})),
                                            screen(f.transform().transformPoint({-h, 0.1f, h}))};
        int sign = 0;
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 a = q[std::size_t(i)], b = q[std::size_t((i + 1) % 4)];
            const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            const int s = cross > 0 ? 1 : -1;
            if (sign != 0 && s != sign) return false;
            sign = s;
        }
        return true;
    }

    void grab() {
        finger_ = screen(hand().transform().position());
        engine.touch().fingerDown(kFinger, finger_);
        engine.step(kFrame);
    }
    // Moves the finger until the middle of the pair shows at `target`, as a
    // player corrects by eye, then lets the fields' swell settle.
    void aimPairAt(glm::vec2 target) {
        for (int i = 0; i < 8; ++i) {
            finger_ += target - pairCentre();
            engine.touch().fingerMove(kFinger, finger_);
            engine.step(kFrame);
        }
        run(0.65f);
    }
    // The same, but with the middle of the pair straight above world `target`:
    // where the board's rays fall.
    void aimRaysAt(const glm::vec3& target) {
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 mid = (hand().L->transform().position() + hand().R->transform().position()) * 0.5f;
            finger_ += screen({target.x, mid.y, target.z}) - screen(mid);
            engine.touch().fingerMove(kFinger, finger_);
            engine.step(kFrame);
        }
        run(0.65f);
    }
    static glm::vec2 pairCentre() {
        return (screen(hand().L->transform().position()) + screen(hand().R->transform().position())) * 0.5f;
    }
    void release() {
        engine.touch().fingerUp(kFinger);
        engine.step(kFrame);
    }
    void turn() {
        grab();
        release();
        run(0.7f);
    }

    glm::vec2 finger_{0.0f};

    // Every pair of neighbouring fields: along rows when `across`, else along columns.
    static std::vector<std::pair<Field*, Field*>> placements(bool across) {
        std::vector<std::pair<Field*, Field*>> out;
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 7; ++c) {
                Field* a = field(r, c);
                Field* b = across ? field(r + 1, c) : field(r, c + 1);
                if (a && b) out.emplace_back(a, b);
            }
        }
        return out;
    }

    // For every placement in the hand's present orientation: aimed by eye,
    // the two fields the crops cover light and nothing else; aimed by the
    // rays at the two fields' middles, each crop still shows on its lit field.
    void checkEveryPlacement(bool across) {
        grab();
        const auto all = placements(across);
        ASSERT_EQ(all.size(), 42u) << "every field of the 7 x 7 board";
        for (const auto& [a, b] : all) {
            const std::string where = std::to_string(a->Row) + "," + std::to_string(a->Column) + " + " +
                                      std::to_string(b->Row) + "," + std::to_string(b->Column);
            aimPairAt((tileCentre(*a) + tileCentre(*b)) * 0.5f);
            Field* l = garden().LandingL();
            Field* r = garden().LandingR();
            ASSERT_TRUE(l && r) << where << ": aimed by eye, nothing lit";
            EXPECT_TRUE((l == a && r == b) || (l == b && r == a)) << where << ": lit " << l->Row << "," << l->Column
                                                                   << " + " << r->Row << "," << r->Column;
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 7; ++column) {
                    const Field* f = field(row, column);
                    if (f && f != l && f != r) {
                        EXPECT_FALSE(f->IsLit()) << row << "," << column;
                    }
                }
            }

            const glm::vec3 mid = (a->transform().position() + b->transform().position()) * 0.5f;
            aimRaysAt(mid);
            l = garden().LandingL();
            r = garden().LandingR();
            ASSERT_TRUE(l && r) << where << ": aimed by the rays, nothing lit";
            EXPECT_TRUE(l->IsLit() && r->IsLit()) << where;
            EXPECT_TRUE(onTile(*l, screen(hand().L->transform().position()))) << where << ": left crop off its field";
            EXPECT_TRUE(onTile(*r, screen(hand().R->transform().position()))) << where << ": right crop off its field";
        }
        aimPairAt(screen(hand().StartPosition() + glm::vec3(6.0f, 0.0f, 0.0f)));  // beside the board: flies back
        release();
        run(0.7f);
    }
};

TEST_F(LandingTest, TheCropsCoverTheLitFieldsForEveryPlacementAtBothScreenSizes) {
    for (const glm::vec2 size : {glm::vec2(720.0f, 1280.0f), glm::vec2(360.0f, 640.0f)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        bigBoard(size);
        checkEveryPlacement(true);
        turn();
        checkEveryPlacement(false);
    }
}

// A drop the board cannot take: nothing lit while the pair is over it, and on
// release a shake of the pair and the soft "no" as it flies back.
class RefusedDropTest : public LandingTest {
protected:
    RefusedDropTest() {
        engine::AudioOutput::setCurrent(&mixer_);
        heard_ = GameSound::Played().subscribe([this](const std::string& name, float) { sounds_.push_back(name); });
    }
    ~RefusedDropTest() override { engine::AudioOutput::setCurrent(nullptr); }

    void ready() {
        loadCrop(3, 3);
        engine.step(kFrame);
        run(1.6f);
        ASSERT_TRUE(hand().L);
    }
    static float wobble() {
        const glm::quat q = hand().transform().localRotation();
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(q.w))));
    }
    bool heard(const std::string& name) const { return std::find(sounds_.begin(), sounds_.end(), name) != sounds_.end(); }

    engine::AudioMixer mixer_{48000};
    engine::Subscription heard_;
    std::vector<std::string> sounds_;
};

TEST_F(RefusedDropTest, OverOneFieldOrATakenOneNothingLightsAndTheReleaseShakesAndSaysNo) {
    ready();
    garden().SpawnCrop(1, 1, 0, 1);
    struct Case {
        const char* what;
        glm::vec3 over;  // where the middle of the pair is aimed, by its rays
    };
    const glm::vec3 corner = field(2, 2)->transform().position();
    const glm::vec3 taken = (field(1, 1)->transform().position() + field(2, 1)->transform().position()) * 0.5f;
    const Case cases[] = {{"half off the board", corner + glm::vec3(0.625f, 0.0f, 0.0f)}, {"one crop over a taken field", taken}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sounds_.clear();
        const glm::vec3 rest = hand().transform().position();
        grab();
        aimRaysAt(c.over);
        EXPECT_TRUE(garden().FL() || garden().FR()) << "one crop is over a free field";
        EXPECT_EQ(garden().LandingL(), nullptr);
        EXPECT_EQ(garden().LandingR(), nullptr);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) EXPECT_FALSE(field(row, column)->IsLit()) << row << "," << column;
        }
        release();
        EXPECT_TRUE(heard("Refuse"));
        run(0.1f);
        EXPECT_GT(wobble(), 3.0f) << "the pair shakes";
        run(0.5f);
        EXPECT_NEAR(wobble(), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(hand().transform().position(), rest), 0.0f, 1e-3f) << "flown back";
        EXPECT_FALSE(hand().IsBusy());
    }
}

}  // namespace
