/*
 * Plays the hand and its bomb through simulated touches in the loaded scene and checks where the
 * pieces, the fields and the level end up. ready brings the game to its first dealt pair; grab,
 * dragOver and release then act as one finger whose screen position is kept in finger_, so a drag
 * has to follow a grab. These helpers step the engine themselves, which means game time passes
 * during a drag. Timed checks stop the clock just short of the expected moment and then at it. The
 * last test moves the pair along paths over the board and compares the marked fields with a
 * geometric lookup of its own.
 */
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/input/TouchInput.h"
#include "garden/Hand.h"
#include "garden/HandBomb.h"
#include "garden/HandNext.h"
#include "support/CropFixture.h"

namespace {

constexpr int kFinger = 1;

class HandTest : public CropTest {
protected:
    // The real scene, stepped until the first pair is ready.
    void ready(int level, std::uint64_t seed = 3, bool endless = false) {
        loadCrop(level, seed, endless);
        engine.step(kFrame);
        // Covers the one second before the first pair is dealt and the half second it takes to
        // grow, with a little to spare.
        run(1.6f);
        // A fatal assertion in a helper leaves only the helper; the test that called it runs on.
        ASSERT_TRUE(hand().L);
        ASSERT_FALSE(hand().IsBusy());
    }
    Hand& hand() { return *engine.scene().findComponent<Hand>(true); }
    HandBomb* bomb() { return engine.scene().findComponent<HandBomb>(true); }

    static glm::vec2 screen(const glm::vec3& world) {
        const glm::vec3 p = engine::Camera::main()->worldToScreen(world);
        return {p.x, p.y};
    }
    // Finger down on `what`, one frame; then moved until `what` is over world
    // (x, z): a player's aim, moving the finger, looking where the piece
    // went and correcting (the pair rides above the finger, the bomb keeps
    // its depth in view).
    void grab(const engine::Transform& what) {
        finger_ = screen(what.position());
        engine.touch().fingerDown(kFinger, finger_);
        engine.step(kFrame);
    }
    void dragOver(const engine::Transform& what, float x, float z) {
        // Each pass measures on screen how far the piece still is from the target, taken at the
        // piece's present height, and moves the finger by that much. The piece does not follow the
        // finger one to one, so a single pass can leave a remainder, which the later passes
        // shrink.
        for (int i = 0; i < 6; ++i) {
            const glm::vec3 now = what.position();
            finger_ += screen({x, now.y, z}) - screen(now);
            engine.touch().fingerMove(kFinger, finger_);
            engine.step(kFrame);
        }
    }
    void release() {
        engine.touch().fingerUp(kFinger);
        engine.step(kFrame);
    }
    // Down and up without a move between them is what the hand takes as a request to turn.
    void tap(const engine::Transform& what) {
        grab(what);
        release();
    }
    // Over the midpoint of two neighbouring fields along a row.
    void dropPairOver(int row, int column) {
        const glm::vec3 a = field(row, column)->transform().position();
        const glm::vec3 b = field(row + 1, column)->transform().position();
        grab(hand().transform());
        dragOver(hand().transform(), (a.x + b.x) / 2, (a.z + b.z) / 2);
        release();
    }
    static float yawOf(const engine::Object& o) {
        // This holds for a rotation about the y axis alone, where y is the sine and w the cosine
        // of half the angle. At 90 degrees both are 0.707, atan2 gives 45 and doubling restores
        // 90. Since q and -q are the same rotation, a half turn can come out as 180 or -180.
        const glm::quat q = o.transform().localRotation();
        return glm::degrees(2.0f * std::atan2(q.y, q.w));
    }
    glm::vec2 finger_{0.0f};
    static float localX(const engine::Handle<engine::Object>& o) { return o->transform().localPosition().x; }
    static bool markersShown(const Hand& h) {
        return h.Left->object().activeSelf() && h.Right->object().activeSelf();
    }
};

}  // namespace

TEST_F(HandTest, FirstPairComesAfterOneSecondAndGrowsInHalfASecond) {
    loadCrop(3, 3);
    engine.step(kFrame);
    // A touch while the hand waits: the release is ignored (no turn follows).
    tap(hand().transform());
    // The tap took two frames, one down and one up, so the clock starts there; the scene's very
    // first frame is not counted.
    float t = 2 * kFrame;
    while (!hand().L && t < 2.0f) {
        engine.step(kFrame);
        t += kFrame;
    }
    EXPECT_NEAR(t, 1.0f, 1.5f * kFrame);
    const Crop* l = hand().L.get();
    ASSERT_NE(l, nullptr);
    EXPECT_LT(l->transform().localScale().x, 0.1f);
    // The crops sit 0.625 to either side of the hand, one field spacing of 1.25 apart, so a hand
    // centred between two neighbouring fields has a crop above the middle of each.
    EXPECT_EQ(hand().R->transform().localPosition().x, 0.625f);
    EXPECT_EQ(l->transform().localPosition().x, -0.625f);
    run(0.4f);
    EXPECT_LT(l->transform().localScale().x, 1.0f);
    run(0.1f);
    EXPECT_NEAR(l->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(yawOf(*hand().Bottom), 0.0f, 1e-3f);
    EXPECT_FALSE(hand().IsBusy());
}

TEST_F(HandTest, TapsTurnThePairAQuarterAndMoveTheSidePieces) {
    ready(3);
    Hand& h = hand();
    const glm::vec3 rest = h.transform().position();
    tap(h.transform());
    EXPECT_TRUE(h.IsBusy());
    const auto* sound = h.getComponent<engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying()) << "the tap sounds";
    run(0.5f);
    EXPECT_NEAR(yawOf(*h.Bottom), 90.0f, 0.01f);
    // After a quarter turn the pair lies along z and is narrow in x, so the side pieces come in to
    // 1.1. After the next one it lies along x again and they move out to 1.52.
    EXPECT_NEAR(localX(h.ALeft), -1.1f, 1e-4f);
    EXPECT_NEAR(localX(h.ARight), 1.1f, 1e-4f);
    EXPECT_FALSE(h.IsBusy());
    EXPECT_NEAR(glm::distance(h.transform().position(), rest), 0.0f, 1e-3f) << "the hand turns on the spot";

    tap(h.transform());
    run(0.5f);
    // The sign is dropped because a half turn may read as 180 or -180.
    EXPECT_NEAR(std::abs(yawOf(*h.Bottom)), 180.0f, 0.01f);
    EXPECT_NEAR(localX(h.ALeft), -1.52f, 1e-4f);
    EXPECT_NEAR(localX(h.ARight), 1.52f, 1e-4f);

    // The third tap starts again from a yaw of 180: back to 1.1.
    tap(h.transform());
    run(0.5f);
    EXPECT_NEAR(localX(h.ALeft), -1.1f, 1e-4f);
}

TEST_F(HandTest, ReleaseAwayFromRestFliesThePairBackInHalfASecond) {
    ready(3);
    Hand& h = hand();
    const glm::vec3 rest = h.transform().position();
    const Crop* pair = h.L.get();
    grab(h.transform());
    dragOver(h.transform(), rest.x + 3.5f, rest.z);  // beside the board
    // Makes sure the drag really carried the pair away; without that the return flight below would
    // prove nothing.
    ASSERT_GT(glm::distance(h.transform().position(), rest), 2.0f);
    EXPECT_TRUE(markersShown(h));
    release();
    run(0.45f);
    EXPECT_GT(glm::distance(h.transform().position(), rest), 1e-3f);
    run(0.05f);
    EXPECT_NEAR(glm::distance(h.transform().position(), rest), 0.0f, 1e-4f);
    // The same crop comes back: a failed drop keeps the pair and deals no new colours.
    EXPECT_EQ(h.L.get(), pair);
    EXPECT_FALSE(markersShown(h));
    EXPECT_NEAR(yawOf(*h.Bottom), 0.0f, 1e-3f) << "no turn";
}

TEST_F(HandTest, DropOverTwoFreeFieldsPlacesThePairAndDealsThePreviewedColours) {
    ready(3, 6);  // a seed whose pair and next pair each hold two colours, so a swap shows
    Hand& h = hand();
    const glm::vec3 rest = h.transform().position();
    const Crop* l = h.L.get();
    const Crop* r = h.R.get();
    // Read before the drop, because the deal that follows makes these two the current pair and
    // draws new ones in their place.
    const int nextA = h.ColorC();
    const int nextB = h.ColorD();
    ASSERT_NE(l->color, r->color);
    ASSERT_NE(nextA, nextB);
    EXPECT_EQ(l->color, h.ColorA());
    EXPECT_EQ(r->color, h.ColorB());
    run(0.2f);  // the preview's first turn ends 1.7 s after the start
    EXPECT_EQ(h.Next->A->getComponent<engine::Renderer>()->sharedMaterial(), garden().GetColorMaterial(nextA));
    EXPECT_EQ(h.Next->B->getComponent<engine::Renderer>()->sharedMaterial(), garden().GetColorMaterial(nextB));

    grab(h.transform());
    const glm::vec3 a = field(0, 1)->transform().position();
    const glm::vec3 b = field(1, 1)->transform().position();
    dragOver(h.transform(), (a.x + b.x) / 2, (a.z + b.z) / 2);
    EXPECT_TRUE(markersShown(h));
    EXPECT_TRUE(field(0, 1)->IsUnder());
    EXPECT_TRUE(field(1, 1)->IsUnder());
    EXPECT_TRUE(GameBase::LevelStarted()) << "the first touch starts the level";
    release();

    // The board takes over the very crops the hand held, not copies, so the pointers match. Left
    // goes to the lower row because rows run along x.
    EXPECT_EQ(cropAt(0, 1), l);
    EXPECT_EQ(cropAt(1, 1), r);
    EXPECT_FALSE(h.L) << "the pair belongs to the board";
    // After a placement the hand needs 0.6 s to return, against 0.5 s after a failed drop, and the
    // next pair appears only when it arrives. The two runs bracket that moment.
    run(0.55f);
    EXPECT_GT(glm::distance(h.transform().position(), rest), 1e-3f);
    EXPECT_FALSE(h.L);
    run(0.05f);
    EXPECT_NEAR(glm::distance(h.transform().position(), rest), 0.0f, 1e-4f);
    ASSERT_TRUE(h.L);
    EXPECT_EQ(h.L->color, nextA);
    EXPECT_EQ(h.R->color, nextB);
    EXPECT_EQ(h.ColorA(), nextA);
    EXPECT_EQ(h.ColorB(), nextB);

    // The preview shows the two newly drawn colours once its pieces have turned.
    run(0.7f);
    const HandNext& next = *h.Next;
    EXPECT_EQ(next.A->getComponent<engine::Renderer>()->sharedMaterial(), garden().GetColorMaterial(h.ColorC()));
    EXPECT_EQ(next.B->getComponent<engine::Renderer>()->sharedMaterial(), garden().GetColorMaterial(h.ColorD()));
}

TEST_F(HandTest, FieldsUnderTheDraggedPairSwellAndShrinkBackWhenThePairMovesOn) {
    ready(3);
    Hand& h = hand();
    const glm::vec3 rest = h.transform().position();
    auto scaleOf = [&](int row, int column) { return field(row, column)->transform().localScale().x; };
    auto over = [&](int row, int column) {
        const glm::vec3 a = field(row, column)->transform().position();
        const glm::vec3 b = field(row + 1, column)->transform().position();
        dragOver(h.transform(), (a.x + b.x) / 2, (a.z + b.z) / 2);
        // Gives the swell time to finish, so the scales read below are end values: 1.1 for a field
        // under the pair, 0.8 for one at rest.
        run(0.6f);
    };
    grab(h.transform());
    over(0, 1);
    EXPECT_NEAR(scaleOf(0, 1), 1.1f, 1e-3f);
    EXPECT_NEAR(scaleOf(1, 1), 1.1f, 1e-3f);
    // Field (1,1) lies under the pair before and after this move and must stay swollen, while
    // (0,1) shrinks and (2,1) grows.
    over(1, 1);  // one row on: the first field is left, the third one reached
    EXPECT_NEAR(scaleOf(0, 1), 0.8f, 1e-3f);
    EXPECT_NEAR(scaleOf(1, 1), 1.1f, 1e-3f);
    EXPECT_NEAR(scaleOf(2, 1), 1.1f, 1e-3f);
    EXPECT_FALSE(field(0, 1)->IsUnder());
    dragOver(h.transform(), rest.x + 3.5f, rest.z);  // beside the board
    run(0.6f);
    for (int row = 0; row < 3; ++row) {
        EXPECT_NEAR(scaleOf(row, 1), 0.8f, 1e-3f) << row;
        EXPECT_FALSE(field(row, 1)->IsUnder()) << row;
    }
    release();
}

TEST_F(HandTest, ReleaseOverOneFreeFieldOnlyIsNoPlacement) {
    ready(3);
    Hand& h = hand();
    // Blocks one of the two target fields. The crop above the free one must not be placed alone,
    // so (0,1) has to stay empty too.
    garden().SpawnCrop(1, 1, 0, 1);
    const Crop* pair = h.L.get();
    grab(h.transform());
    const glm::vec3 a = field(0, 1)->transform().position();
    const glm::vec3 b = field(1, 1)->transform().position();
    dragOver(h.transform(), (a.x + b.x) / 2, (a.z + b.z) / 2);
    release();
    EXPECT_EQ(cropAt(0, 1), nullptr);
    run(0.5f);
    EXPECT_EQ(h.L.get(), pair);
    EXPECT_EQ(garden().LevelPopCount, 0);
}

TEST_F(HandTest, LevelEndHidesTheHandItsMarkersAndSidePieces) {
    ready(3);
    Hand& h = hand();
    grab(h.transform());
    dragOver(h.transform(), h.transform().position().x + 3.5f, h.transform().position().z);
    ASSERT_TRUE(markersShown(h));
    // The level ends with the finger still down and the markers showing, so hiding has to work in
    // the middle of a drag.
    GameBase::EndGame(false, 0);
    EXPECT_FALSE(h.object().activeSelf());
    EXPECT_FALSE(h.Left->object().activeSelf());
    EXPECT_FALSE(h.Right->object().activeSelf());
    EXPECT_FALSE(h.ALeft->activeSelf());
    EXPECT_FALSE(h.ARight->activeSelf());
}

TEST_F(HandTest, BombAndLockSignFollowTheDayAndTheMode) {
    struct Case {
        int level;
        bool endless;
        bool bomb, lock;
        const char* log;
    };
    // The unlock word in the log depends on the day alone and turns True between days 3 and 4. The
    // bomb itself is on offer when the day has unlocked it or the mode is endless, so endless day
    // 0 has a bomb although its log says False. The lock sign shows exactly when there is no bomb.
    const Case cases[] = {
        {0, false, false, true, "[hand] bomb: 0 unlock: False"},
        {3, false, false, true, "[hand] bomb: 0 unlock: False"},
        {4, false, true, false, "[hand] bomb: 1 unlock: True"},
        {0, true, true, false, "[hand] bomb: 1 unlock: False"},
        {7, true, true, false, "[hand] bomb: 1 unlock: True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // The first two cases expect the same line exactly once, so the log of the case before
        // must go.
        clearLog();
        loadCrop(c.level, 3, c.endless);
        engine.step(kFrame);
        engine.step(kFrame);
        EXPECT_EQ(hand().Bomb->activeSelf(), c.bomb);
        EXPECT_EQ(hand().BombUnlock->activeSelf(), c.lock);
        EXPECT_EQ(logCount(c.log), 1);
    }
}

TEST_F(HandTest, BombDroppedOnAFreeFieldBlastsAndOffTheBoardFliesBack) {
    ready(4);
    HandBomb* b = bomb();
    ASSERT_NE(b, nullptr);
    const glm::vec3 rest = b->transform().position();
    // Two crops stand inside the coming blast and differ in colour and count, to show that the
    // bomb heeds neither; the third stands outside it.
    garden().SpawnCrop(0, 0, 0, 2);
    garden().SpawnCrop(0, 1, 1, 1);
    garden().SpawnCrop(2, 2, 1, 1);

    // Off the board: back in 0.5 s, still on offer.
    grab(b->transform());
    EXPECT_TRUE(b->FX->activeSelf());
    dragOver(b->transform(), rest.x - 2.5f, rest.z);
    release();
    EXPECT_FALSE(b->FX->activeSelf());
    run(0.5f);
    EXPECT_NEAR(glm::distance(b->transform().position(), rest), 0.0f, 1e-4f);
    EXPECT_EQ(Garden::Bombs(), 1);
    EXPECT_FALSE(GameBase::LevelStarted()) << "the bomb does not start the level";

    // Onto (1,0): the block (0..2, 0..1) pops, (2,2) stays.
    engine::Handle<HandBomb> handle(b);
    grab(b->transform());
    const glm::vec3 target = field(1, 0)->transform().position();
    dragOver(b->transform(), target.x, target.z);
    release();
    EXPECT_EQ(Garden::Bombs(), 0);
    // Each popped crop adds one, whatever its own count: the crop of 2 at (0,0) and the crop of 1
    // at (0,1) make 2.
    EXPECT_EQ(garden().LevelPopCount, 2);
    EXPECT_EQ(countAt(0, 0), 0);
    EXPECT_EQ(countAt(2, 2), 1);
    EXPECT_FALSE(handle) << "the spent bomb is gone";
}

namespace {

// The free field whose cell holds the point (x, z), or nullptr; also nullptr
// within a hair of a cell's edge, where either neighbour may rightly answer.
Field* CellUnder(const Garden& g, const glm::vec3& p) {
    // Half the spacing between fields, so the cells tile the board without gaps and a point
    // belongs to the cell whose centre is nearer than this in both x and z.
    const float half = g.GridSize() * 0.5f;
    for (int row = 0; row < g.Size; ++row) {
        for (int column = 0; column < g.Size; ++column) {
            Field* f = g.FieldAt(row, column);
            if (!f) continue;
            const glm::vec3 c = f->transform().position();
            const float dx = std::fabs(p.x - c.x), dz = std::fabs(p.z - c.z);
            // With cells 1.25 wide, half is 0.625. A point 0.60 from the centre has 0.025 left to
            // the edge and counts; one at 0.61 has only 0.015 and yields nullptr, as does a taken
            // field.
            if (dx < half && dz < half) return half - std::max(dx, dz) < 0.02f || !f->Empty() ? nullptr : f;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(HandTest, WheneverTheBoardTakesThePairBothFieldsUnderItSwell) {
    // Paths of the pair's centre, in cells from the board's middle.
    struct Path {
        const char* name;
        bool turned;
        glm::vec2 from, to;
    };
    const Path paths[] = {
        {"along its length over a row", false, {-2.0f, 0.0f}, {2.0f, 0.0f}},
        {"along its length near a row's edge", false, {-2.0f, 0.4f}, {2.0f, 0.4f}},
        {"across the rows", false, {0.2f, -2.0f}, {0.2f, 2.0f}},
        {"diagonally", false, {-2.0f, -1.8f}, {2.0f, 1.8f}},
        {"turned, along its length", true, {0.0f, -2.0f}, {0.0f, 2.0f}},
        {"turned, across", true, {-2.0f, 0.3f}, {2.0f, 0.3f}},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // Every path loads the scene anew, so the hand and garden references must be fetched after
        // this call and not kept from the path before.
        ready(3);
        Hand& h = hand();
        if (path.turned) {
            tap(h.transform());
            run(0.7f);
        }
        const Garden& g = garden();
        // Averaging all field positions gives the middle of the board for odd and even sizes
        // alike, where an even board has no centre field.
        glm::vec3 middle(0.0f);
        for (int row = 0; row < g.Size; ++row) {
            for (int column = 0; column < g.Size; ++column) middle += field(row, column)->transform().position();
        }
        middle /= float(g.Size * g.Size);
        grab(h.transform());
        int checked = 0;
        constexpr int kSteps = 48;
        for (int i = 0; i <= kSteps; ++i) {
            // The 49 samples include both ends. On a path four cells long they lie a twelfth of a
            // cell apart, close enough to catch a marking that changes late.
            const glm::vec2 at = glm::mix(path.from, path.to, float(i) / kSteps) * g.GridSize();
            dragOver(h.transform(), middle.x + at.x, middle.z + at.y);
            Field* l = CellUnder(g, h.L->transform().position());
            Field* r = CellUnder(g, h.R->transform().position());
            // Points where a crop is off the board, over a taken field or too near an edge are
            // left out, as the lookup gives no firm answer there.
            if (!l || !r || l == r) continue;
            ++checked;
            EXPECT_TRUE(l->IsUnder() && r->IsUnder())
                << "step " << i << ": fields " << l->Row << "," << l->Column << " and " << r->Row << "," << r->Column;
            // Counts the marked fields over the whole board, so a field left marked after the pair
            // moved on fails even when the right two are marked.
            int under = 0;
            for (int row = 0; row < g.Size; ++row) {
                for (int column = 0; column < g.Size; ++column) under += field(row, column)->IsUnder();
            }
            EXPECT_EQ(under, 2) << "step " << i;
        }
        // Guards against a path that misses the board, where each sample would be skipped and the
        // test would pass without checking anything.
        EXPECT_GT(checked, 8) << "the path crosses the board";
        release();
        run(1.5f);
    }
}
