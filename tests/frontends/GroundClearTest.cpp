/*
 * Renders each sampled moment of a scripted game twice from one draw list, with the ground as a
 * mesh and then as a clear, and requires equal colours. The test steps the game and calls both(),
 * which runs compare() at two window shapes. Since equality would also hold if the clear path
 * never ran, compare() counts the frames that used it and the test checks that count last.
 */
#if HARVEST_HAS_WINDOW

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "WindowTestSupport.h"
#include "frontends/window/DrawList.h"
#include "frontends/window/SceneRenderer.h"

namespace {

// The ground cleared row by row instead of drawn as a mesh: the real garden,
// upright and across, on the menu, in play and on the endless board, pixel
// for pixel the same.
class GroundClear : public testsupport::PlayTest {
protected:
    void compare(const std::string& what, glm::ivec2 size) {
        auto& gl = windowtest::OffscreenGl::get();
        frontend::FrameDrawList list;
        // Built once for both renders, so a difference can only come from how the ground is drawn,
        // not from the game moving on.
        scene_.build(session->engine(), glm::vec2(size), 1.0f, list);
        gl.renderer->setGroundAsClear(false);
        gl.renderer->render(list, size);
        const std::vector<std::uint8_t> mesh = gl.renderer->readPixels(size);
        gl.renderer->setGroundAsClear(true);
        gl.renderer->render(list, size);
        const std::vector<std::uint8_t> cleared = gl.renderer->readPixels(size);
        // lastStats() describes the latest render, so this must follow the cleared one.
        cleared_ += gl.renderer->lastStats().groundCleared ? 1 : 0;
        ASSERT_EQ(mesh.size(), cleared.size());
        std::size_t differ = 0, firstAt = 0;
        for (std::size_t i = 0; i < mesh.size(); i += 4) {
            // Alpha, the fourth byte, is left out of the comparison.
            const bool same = mesh[i] == cleared[i] && mesh[i + 1] == cleared[i + 1] && mesh[i + 2] == cleared[i + 2];
            // Only the first mismatch sets firstAt, as a pixel index: at width 720, index 1450 is
            // reported as (10, 2).
            if (!same && differ++ == 0) firstAt = i / 4;
        }
        EXPECT_EQ(differ, 0u) << what << " at " << size.x << "x" << size.y << ": first at pixel ("
                              << firstAt % std::size_t(size.x) << ", " << firstAt / std::size_t(size.x) << ") from the bottom";
    }
    void both(const std::string& what) {
        compare(what, {720, 1280});
        compare(what, {720, 405});
    }

    frontend::SceneRenderer scene_;
    int cleared_ = 0;
};

TEST_F(GroundClear, ClearingTheGroundsRowsGivesTheMeshesPixels) {
    ASSERT_TRUE(windowtest::OffscreenGl::get().ok());
    for (const bool endless : {false, true}) {
        boot(0, 3, endless);
        for (int i = 0; i < 4; ++i) {
            run("step 0.3");
            both(endless ? "endless" : "menu");
        }
        // Read after the steps above, so the press lands where the hand is now.
        const nlohmann::json hand = state()["hand"];
        run("down " + std::to_string(hand["x"].get<double>()) + " " + std::to_string(hand["y"].get<double>()));
        run("step 0.1");
        both("holding the pair");
        run("up");
        for (int i = 0; i < 4; ++i) {
            run("step 0.3");
            both("in play");
        }
    }
    // Summed over both boots, 36 comparisons in all; a single cleared frame satisfies it.
    EXPECT_GT(cleared_, 0) << "the ground never went out as a clear: nothing was compared";
}

}  // namespace

#endif
