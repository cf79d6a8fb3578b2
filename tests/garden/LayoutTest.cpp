// Where the board, the hand and the interface land on screen, for every board
// size and screen shape: nothing a player reads or taps may cover a field.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "garden/Hand.h"
#include "garden/UIGoalCounter.h"
#include "support/CropFixture.h"
#include "ui/UICanvas.h"

namespace {

// A screen shape to try: `name` labels the failure trace and `size` is in pixels. It is separate
// from engine::Screen, the global setting that the test changes.
struct Screen {
    const char* name;
    glm::vec2 size;
};
// Two portrait sizes of the same 9:16 shape, so that pixel scale varies without proportion, and
// one landscape.
const Screen kScreens[] = {{"720x1280", {720, 1280}}, {"360x640", {360, 640}}, {"1280x720", {1280, 720}}};

// Strict comparisons let rectangles share an edge: spans 0 to 10 and 10 to 20 do not overlap,
// because 10 < 10 is false. Both axes must overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Values are cut to whole pixels, so an overlap of a fraction of a pixel can read like a shared
// edge.
std::string Describe(const engine::Rect& r) {
    return "(" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + " " + std::to_string(int(r.size.x)) +
           "x" + std::to_string(int(r.size.y)) + ")";
}

class LayoutTest : public CropTest {
protected:
    // The screen size is global. Resetting it here keeps it from leaking into the next test even
    // when an assertion ends this one early.
    ~LayoutTest() override { engine::Screen::reset(); }

    // A level with a board of `size` fields a side, settled.
    void boardOf(int size) {
        // Sizes 3 and 4 come from levels 0 and 6, trying seeds until the board fits. From 5 up, an
        // endless board is loaded once and grown below.
        const bool endless = size >= 5;
        for (std::uint64_t seed = 1; seed < 40; ++seed) {
            loadCrop(size == 3 ? 0 : 6, seed, endless);
            run(0.1f);
            if (endless || garden().Size == size) break;
        }
        ASSERT_TRUE(endless || garden().Size == size);
        // Grows one size at a time with a second of play after each step: from 5, two rounds reach
        // 7.
        while (garden().Size < size) {
            garden().Size += 1;
            garden().ExpandField();
            run(1.0f);
        }
        run(1.5f);  // the camera settles
        // A failed assertion returns from this helper alone; the calling test carries on.
        ASSERT_EQ(garden().Size, size);
    }

    // A field's cell on screen: the square of the grid spacing around it, projected as the renderer does.
    static engine::Rect FieldRect(const Field& f, glm::vec2 screen) {
        const engine::Camera* camera = engine::Camera::main();
        // Half the spacing reaches the cell's edges: with spacing 2 and a centre at x 4, the
        // corners lie at x 3 and 5.
        const float half = garden().GridSize() * 0.5f;
        const glm::vec3 c = f.transform().position();
        // Inverted start values let the first corner replace both. The result is the upright box
        // around four projected corners, so a cell skewed by perspective is still fully enclosed.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (float dx : {-half, half}) {
            for (float dz : {-half, half}) {
                const glm::vec3 p = camera->worldToScreen(c + glm::vec3(dx, 0.0f, dz), screen);
                lo = glm::min(lo, glm::vec2(p));
                hi = glm::max(hi, glm::vec2(p));
            }
        }
        return engine::Rect::fromCorners(lo, hi);
    }

    struct Item {
        std::string name;
        engine::Rect rect;
    };
    // What the player sees of the interface: buttons that take clicks, goal
    // counters and labels with text, in screen pixels.
    std::vector<Item> Interface(glm::vec2 screen) {
        std::vector<Item> out;
        auto visible = [](const engine::Object& o) {
            return o.activeInHierarchy() && engine::CanvasGroup::effectiveAlpha(o) > 0.01f;
        };
        for (engine::Button* b : engine.scene().findComponents<engine::Button>()) {
            // Clickability decides here, not opacity: a transparent button that still takes clicks
            // would steal taps from a field.
            if (b->acceptsClicks()) out.push_back({"button " + b->object().name(), b->getComponent<engine::RectTransform>()->screenRect(screen)});
        }
        for (UIGoalCounter* c : engine.scene().findComponents<UIGoalCounter>()) {
            if (visible(c->object())) out.push_back({"counter " + c->object().name(), c->getComponent<engine::RectTransform>()->screenRect(screen)});
        }
        for (engine::Text* t : engine.scene().findComponents<engine::Text>()) {
            if (t->text().empty() || !visible(t->object()) || t->color().a <= 0.0f) continue;
            auto* r = t->getComponent<engine::RectTransform>();
            // World-space text belongs to the scene, not to the interface laid over it. Text
            // without a canvas is still listed.
            if (r->canvas() && r->canvas()->renderMode() == engine::Canvas::RenderMode::WorldSpace) continue;
            out.push_back({"label \"" + t->text() + "\"", r->screenRect(screen)});
        }
        return out;
    }

    // `screen` must be the size already set and stepped, or the rectangles describe a stale
    // layout. Expectations do not stop the loops, so one run reports each covered field.
    void ExpectClear(const std::string& when, glm::vec2 screen) {
        for (const Item& item : Interface(screen)) {
            for (int row = 0; row < garden().Size; ++row) {
                for (int column = 0; column < garden().Size; ++column) {
                    const Field* f = field(row, column);
                    if (!f) continue;
                    const engine::Rect cell = FieldRect(*f, screen);
                    EXPECT_FALSE(Overlap(item.rect, cell))
                        << when << ": " << item.name << " " << Describe(item.rect) << " covers field " << row << ","
                        << column << " " << Describe(cell);
                }
            }
        }
    }
};

}  // namespace

TEST_F(LayoutTest, NoButtonCounterOrLabelCoversAFieldOnAnyScreen) {
    for (int size = 3; size <= 7; ++size) {
        SCOPED_TRACE("board " + std::to_string(size));
        boardOf(size);
        for (const Screen& s : kScreens) {
            SCOPED_TRACE(s.name);
            engine::Screen::setSize(s.size);
            // One frame lets the layout and camera take up the new size before anything is
            // measured.
            engine.step(kFrame);
            ExpectClear("menu", s.size);
        }
        // The menu is measured first because StartGame leaves it; the change to play then runs at
        // the default size.
        engine::Screen::reset();
        GameBase::StartGame();
        run(1.2f);
        for (const Screen& s : kScreens) {
            SCOPED_TRACE(s.name);
            engine::Screen::setSize(s.size);
            engine.step(kFrame);
            ExpectClear("play", s.size);
            // The whole board is on screen.
            for (const Field* f : {field(0, 0), field(size - 1, size - 1), field(0, size - 1), field(size - 1, 0)}) {
                // The corner fields bound the square board, so checking these four covers the
                // rest. Touching the screen edge still passes.
                const engine::Rect r = FieldRect(*f, s.size);
                EXPECT_GE(r.min.x, 0.0f);
                EXPECT_GE(r.min.y, 0.0f);
                EXPECT_LE(r.max().x, s.size.x);
                EXPECT_LE(r.max().y, s.size.y);
            }
        }
        engine::Screen::reset();
    }
}
