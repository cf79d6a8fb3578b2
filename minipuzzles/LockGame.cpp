/*
 * Runs the lock puzzle round the dials: it rolls their starting faces, works out the fewest taps
 * needed, shows the reading and plays the ending. CylinderCheck decides when the lock is open;
 * onUpdate notices that once and starts a timed chain that ends in ShowEnd. The starting faces
 * live in a static outside the component, so they survive a scene load until OnAgain drops them.
 * Moves and par are both counted in taps and together give the stars.
 */
#include "minipuzzles/LockGame.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/GameSnapshot.h"
#include "core/GameSound.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "minipuzzles/Cylinder.h"
#include "minipuzzles/CylinderCheck.h"
#include "minipuzzles/MiniPuzzleSnapshot.h"
#include "ui/GlobalShaderParams.h"
#include "ui/SceneRecord.h"
#include "ui/UICanvas.h"
#include "ui/UIEndPanel.h"

namespace {

// From the merge to the outer groups at rest: the slide's delay and length.
constexpr float kClosedUp = CylinderCheck::kSlideDelay + CylinderCheck::kMergeSeconds;

}  // namespace

// Rolls a face for each dial and makes sure the lock does not start open. CylinderCheck spells out
// its own faces, so kCombination has to agree with them for this to work.
std::array<int, 9> LockGame::StartFaces(engine::Random& random, int faces) {
    std::array<int, 9> start{};
    for (int& face : start) face = random.range(0, faces);
    // One dial off its face is enough to keep the lock shut.
    if (start[3] == kCombination[0] && start[4] == kCombination[1] && start[5] == kCombination[2]) {
        // A shift smaller than the number of faces cannot lead back to the same one: with six
        // faces, 4 moved by 2 gives 0.
        start[4] = (start[4] + random.range(1, faces)) % faces;
    }
    return start;
}

namespace {

// Kept as a function static, so it is created on first use and belongs to no scene.
std::optional<std::array<int, 9>>& StartInPlay() {
    static std::optional<std::array<int, 9>> start;
    return start;
}

}  // namespace

// Rolls on the first call and repeats that result afterwards, when random and faces are no longer
// used. The reference points into the stored value, so it must not be used after ForgetStart.
const std::array<int, 9>& LockGame::CurrentStart(engine::Random& random, int faces) {
    std::optional<std::array<int, 9>>& start = StartInPlay();
    if (!start) start = StartFaces(random, faces);
    return *start;
}

void LockGame::ForgetStart() { StartInPlay().reset(); }

int LockGame::Par(const std::array<int, 9>& start, int faces) {
    if (faces < 1) return 0;
    int taps = 0;
    for (std::size_t i = 0; i < kCombination.size(); ++i) {
        // Dials turn one way only, so the distance is taken forwards. From face 5 to face 1 of
        // six, -4 % 6 is -4 in C++; adding 6 and taking the remainder again gives 2 taps.
        taps += ((kCombination[i] - start[3 + i]) % faces + faces) % faces;
    }
    return taps;
}

// Taps on the outer dials count too, although Par covers only the middle three, so turning those
// costs stars.
int LockGame::Moves() const {
    const CylinderCheck* check = Check.get();
    if (!check) return 0;
    int taps = 0;
    for (const auto& h : check->Cylinders) {
        if (const Cylinder* dial = h.get()) taps += dial->Turns;
    }
    return taps;
}

void LockGame::onCreate() {
    if (engine::Button* again = Again.get()) {
        _onAgain = again->clicked.subscribe([this] { OnAgain(); });
        again->object().setActive(false);
    }
    if (const CylinderCheck* check = Check.get()) {
        std::array<int, 9> start{};
        for (std::size_t i = 0; i < check->Cylinders.size() && i < start.size(); ++i) {
            // Par is computed from the faces shown now, so the dials must have their starting
            // faces before this runs.
            if (const Cylinder* dial = check->Cylinders[i].get()) start[i] = dial->Selected;
        }
        // The first dial's face count is taken for all of them; with no dial it is 0 and Par
        // returns 0.
        const Cylinder* first = check->Cylinders.empty() ? nullptr : check->Cylinders.front().get();
        _par = Par(start, first ? int(first->CylinderSides.size()) : 0);
    }
    _snapshot = GameSnapshot::Sections().subscribe([this](nlohmann::json& s) {
        nlohmann::json dials = nlohmann::json::array();
        const CylinderCheck* check = Check.get();
        if (check) {
            for (std::size_t i = 0; i < check->Cylinders.size(); ++i) {
                const Cylinder* dial = check->Cylinders[i].get();
                if (!dial) continue;
                nlohmann::json entry = MiniPuzzleSnapshot::ScreenPoint(dial->transform().position());
                // The index in Cylinders is written out because missing dials are skipped, so the
                // place in the array may differ.
                entry["index"] = i;
                entry["selected"] = dial->Selected;
                entry["busy"] = dial->Busy();
                entry["position"] = MiniPuzzleSnapshot::Three(dial->transform().localPosition());
                entry["scale"] = MiniPuzzleSnapshot::Three(dial->transform().localScale());
                dials.push_back(std::move(entry));
            }
        }
        s["lock"] = {{"merged", check && check->Merged()}, {"shown", _shown}, {"dials", dials}, {"moves", Moves()}, {"par", _par}};
    });
}

void LockGame::ShowReading() {
    engine::Text* reading = Reading.get();
    const CylinderCheck* check = Check.get();
    // Dials 3 to 5 are read below, so at least six are needed.
    if (!reading || !check || check->Cylinders.size() < 6) return;
    auto name = [this](int face) {
        // A face without a name is shown as its number, and so is the -1 that stands for a missing
        // dial.
        return face >= 0 && face < int(FaceNames.size()) ? FaceNames[std::size_t(face)] : std::to_string(face);
    };
    std::string now = "Now: ", card = "Card: ";
    for (std::size_t i = 0; i < kCombination.size(); ++i) {
        const Cylinder* dial = check->Cylinders[3 + i].get();
        const int face = dial ? dial->Selected : -1;
        const std::string sep = i == 0 ? "" : " - ";
        card += sep + name(kCombination[i]);
        now += sep + (face == kCombination[i] ? "\u2714" : "") + name(face);
    }
    reading->setText(card + "\n" + now);
}

void LockGame::onUpdate() {
    ShowReading();
    const CylinderCheck* check = Check.get();
    // _opened makes the ending run once, as Merged stays true from then on.
    if (_opened || !check || !check->Merged()) return;
    _opened = true;
    engine::logInfo("[lock] open");
    if (GlobalShaderParams* night = Night.get()) night->setEnabled(false);
    GameSound::Play("LockOpen");
    // Waits 1.0 + 0.8 = 1.8 seconds for the outer groups to close up before the shackle rises; the
    // end panel follows one second later.
    invoke("Praise", kClosedUp, [this] {
        _shown = true;
        if (engine::Object* shackle = Shackle.get()) {
            engine::Transform& t = shackle->transform();
            engine::Engine::current().tweens().localMoveYTo(t, t.localPosition().y + 0.8f, 0.5f).setEase(engine::Ease::OutBack);
        }
        if (UICanvas* canvas = UICanvas::_instance.get()) canvas->ShowAmazing();
        if (engine::Button* again = Again.get()) again->object().setActive(true);
        invoke("EndPanel", 1.0f, [this] { ShowEnd(); });
    });
}

void LockGame::onStart() {
    // Every component of the scene exists by now, the end panel too.
    if (UIEndPanel* end = UIEndPanel::Current()) _onEndNext = end->NextPressed.subscribe([this] { OnAgain(); });
}

void LockGame::ShowEnd() {
    UIEndPanel* end = UIEndPanel::Current();
    if (!end) return;
    UIEndPanel::Result r;
    r.Won = true;
    r.Moves = Moves();
    r.Par = _par;
    // With a par of 7, up to 7 taps earn three stars, 8 to 10 earn two and more earn one.
    r.Stars = r.Moves <= _par ? 3 : (r.Moves <= _par + 3 ? 2 : 1);
    const std::string scene = object().scene().name();
    // Taps over par are recorded rather than plain taps, since par changes with the starting faces
    // and only the excess compares between rounds.
    r.NewBest = SceneRecord::Record(scene, SceneRecord::Measure::Moves, float(std::max(0, r.Moves - _par)), r.Stars);
    // Read after the call above, so a record just set is the one shown.
    if (const auto best = SceneRecord::Get(scene)) r.Best = SceneRecord::OverParText(best->Value);
    end->Show(r);
}

void LockGame::OnAgain() {
    // Comes before the load, so the next CurrentStart rolls new faces instead of repeating the
    // round just solved.
    ForgetStart();
    engine::Engine::current().loadScene(object().scene().name());
}
