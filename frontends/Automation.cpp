/*
 * Drives the game from text: execute() reads the first word of a line, picks a branch and turns
 * that branch's result into one line of JSON. Arguments are checked before the engine is touched,
 * so a refused step, finger or stick command changes nothing. Finger and stick commands set input
 * without running a frame, while step, press and back run frames themselves. The flag for a held
 * finger links down, move, up and press, which share one finger. snapshot() gathers the state from
 * singletons, static calls and scene searches, leaving out or emptying what the scene lacks.
 */
#include "frontends/Automation.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "core/GameBase.h"
#include "core/GameOptions.h"
#include "core/GameSnapshot.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHitTest.h"
#include "garden/Crop.h"
#include "garden/Field.h"
#include "garden/Garden.h"
#include "garden/GardenEnd.h"
#include "garden/GardenHints.h"
#include "garden/Hand.h"
#include "garden/HandBomb.h"
#include "garden/HandNext.h"
#include "garden/UIGameScore.h"
#include "garden/UIGoalCounter.h"
#include "ui/UICanvas.h"
#include "ui/UIPauseMenu.h"

using nlohmann::json;

namespace {

// The scripted finger and the tap of press() share this id, which is why press() refuses to start
// while the finger is held.
constexpr int kFinger = 0;
// Far off any screen in reference pixels, still exact as a float.
constexpr double kMaxCoordinate = 100000.0;

// A refusal has the same "ok" key as a success, so a reader can test that key before looking at
// anything else.
json Error(const std::string& message) { return {{"ok", false}, {"error", message}}; }

// Where a world point shows now, in reference pixels rounded to a tenth.
json ScreenPoint(const glm::vec3& world) {
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera the keys stay and hold null, so a reader finds x and y either way.
    if (!camera) return {{"x", nullptr}, {"y", nullptr}};
    const glm::vec2 p = camera->worldToReferencePixels(world);
    // Scaling by ten before rounding keeps one decimal: 123.456 becomes 1234.56, then 1235, then
    // 123.5.
    return {{"x", std::round(p.x * 10.0f) / 10.0f}, {"y", std::round(p.y * 10.0f) / 10.0f}};
}

// The point straight below `p` at the height of the fields.
glm::vec3 Ground(const glm::vec3& p) {
    // Only the height changes: x and z are kept, and y is the garden's own height less 0.11, or 0
    // when there is no garden.
    const Garden* g = Garden::_instance.get();
    const float y = g ? g->transform().position().y - 0.11f : 0.0f;
    return {p.x, y, p.z};
}

// Reading stops at the first character that cannot belong to the number, so "1x" succeeds here
// with 1 and leaves the x for AtEnd() to find. `out` may be written even on failure, so callers go
// by the return value.
bool ParseNumber(std::istringstream& in, double& out) {
    in >> out;
    // NaN has to be stopped here: comparisons with it are false, so a test such as abs(x) > limit
    // would let it through.
    return !in.fail() && std::isfinite(out);
}

// Nothing but blanks after the arguments: "step 1x" or "up now" is a typo, not a command.
bool AtEnd(std::istringstream& in) {
    in >> std::ws;
    // Only eof() is asked, not fail(): when the last number ran to the end of the text, the stream
    // is already at its end and skipping blanks can set the fail bit.
    return in.eof();
}

// The names the canvas gives its panels, in snapshot order.
std::vector<std::pair<const char*, engine::CanvasGroup*>> Panels(const UICanvas& c) {
    // The pointers are borrowed from the canvas and may be null, so the caller tests each one.
    // These names are what "active" and "shown" report.
    return {{"Menu", c.Menu.get()},       {"Game", c.Game.get()},     {"End", c.End.get()},
            {"Success", c.Success.get()}, {"Fail", c.Fail.get()},     {"EndScore", c.EndScore.get()},
            {"Amazing", c.Amazing.get()}, {"Goal", c.Goal.get()},     {"Scores", c.Scores.get()},
            {"Info", c.Info.get()}};
}

// Every button a player can see and tap now: one that a tap on its centre
// would reach (not covered by another), with its rectangle in reference
// pixels, as the other positions are.
json Buttons(engine::Engine& engine) {
    json out = json::array();
    const glm::vec2 screen = engine::Screen::size();
    auto round = [](float v) { return std::round(v * 10.0f) / 10.0f; };
    for (engine::Scene* scene : {&engine.persistentScene(), &engine.scene()}) {
        for (engine::Button* b : scene->findComponents<engine::Button>()) {
            const auto* rect = b->getComponent<engine::RectTransform>();
            // A button without a rectangle has no centre to tap, so it is left out, as is one that
            // refuses clicks.
            if (!rect || !b->acceptsClicks()) continue;
            // The hit test below works in window pixels, so the rectangle stays in them until the
            // button has passed.
            const engine::Rect window = rect->screenRect(screen);
            // The centre alone decides: a button whose centre is covered is left out even if an
            // edge of it still shows.
            if (engine::UIHitTest::topmostButton(engine, window.center(), screen) != b) continue;
            // The size goes through the same conversion as the corner, which holds only while that
            // conversion is a pure scale with no offset.
            const engine::Rect r{engine::Screen::toReference(window.min), engine::Screen::toReference(window.size)};
            out.push_back({{"name", b->object().name()},
                           {"rect", {{"x", round(r.min.x)}, {"y", round(r.min.y)}, {"w", round(r.size.x)}, {"h", round(r.size.y)}}}});
        }
    }
    return out;
}

}  // namespace

// Keeps a reference, so the engine must outlive this object.
Automation::Automation(engine::Engine& engine) : engine_(engine) {}

// Uses `line` itself as the buffer. It is one byte longer than the limit because getline() also
// stores a closing zero, so a line of exactly 65536 bytes still fits. That bound keeps memory
// fixed however long the input line is.
Automation::Read Automation::readLine(std::istream& in, std::string& line) {
    line.resize(kMaxLineBytes + 1);
    in.getline(line.data(), std::streamsize(line.size()));
    // Taken at once, because the next unformatted read, such as ignore() below, resets the count.
    // For "up" and its newline it is 3, and the line is then cut to 2.
    const auto extracted = static_cast<std::size_t>(in.gcount());
    // An empty line still extracts its newline, so it counts 1 and is returned as a line. Zero
    // extracted at the end of the stream means there was nothing left.
    if (in.bad() || (extracted == 0 && in.eof())) {
        line.clear();
        return Read::End;
    }
    if (in.fail() && !in.eof()) {
        // The buffer filled before a newline: drop the rest of the line as it comes.
        in.clear();
        // The fail bit had to be cleared first, or ignore() would extract nothing and the tail of
        // the long line would be read as the next command. If the stream ends before a newline,
        // the next call returns End.
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        line.clear();
        return Read::TooLong;
    }
    // The newline counts as extracted but is not stored; a last line may lack it.
    line.resize(in.eof() ? extracted : extracted - 1);
    // Keeps the end bit and drops any other, so this last line is delivered now and the next call
    // finds nothing and returns End.
    if (in.eof()) in.clear(std::ios::eofbit);
    return Read::Line;
}

// Static, because the text of such a line was thrown away and there is nothing to pass to
// execute(). The indent of -1 keeps the answer on one line.
std::string Automation::tooLongAnswer() {
    return Error("a command line is at most " + std::to_string(kMaxLineBytes) + " bytes; this one was longer and is skipped")
        .dump(-1, ' ', false, json::error_handler_t::replace);
}

// Each branch sets `answer`, so one line in gives one line out, even for a blank line. Commands
// are matched exactly, case included.
std::string Automation::execute(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    json answer;
    if (command.empty()) {
        answer = Error("empty command");
    } else if (command == "step") {
        double seconds = 0;
        // The order of the tests matters: AtEnd() may look at the stream only after the number is
        // read, and the range is compared only once there is a number. "step 601" is refused, and
        // "step 0" is accepted and runs no frame.
        answer = ParseNumber(in, seconds) && AtEnd(in) && seconds >= 0 && seconds <= kMaxStepSeconds
                     ? step(seconds)
                     : Error("step needs a number of seconds from 0 to " + std::to_string(int(kMaxStepSeconds)));
    } else if (command == "down" || command == "move") {
        double x = 0, y = 0;
        // The arguments are judged before the finger's state, so a malformed "move" reports its
        // arguments even when no finger is down. The limit itself is allowed.
        if (!ParseNumber(in, x) || !ParseNumber(in, y) || !AtEnd(in) || std::abs(x) > kMaxCoordinate ||
            std::abs(y) > kMaxCoordinate) {
            answer = Error(command + " needs X Y in reference pixels");
        } else if (command == "down" && fingerDown_) {
            answer = Error("the finger is already down");
        } else if (command == "move" && !fingerDown_) {
            answer = Error("no finger is down");
        } else {
            // Commands speak reference pixels, but the touch input takes window pixels, the unit
            // press() already has from the button's rectangle.
            const glm::vec2 at = engine::Screen::fromReference({float(x), float(y)});
            if (command == "down") engine_.touch().fingerDown(kFinger, at);
            else engine_.touch().fingerMove(kFinger, at);
            // Set after the touch call for both commands; for a move it was true already.
            fingerDown_ = true;
            answer = {{"ok", true}};
        }
    } else if (command == "up") {
        if (!AtEnd(in)) {
            answer = Error("up takes no arguments");
        } else if (!fingerDown_) {
            answer = Error("no finger is down");
        } else {
            // The release carries no position and runs no frame, so a script has to step
            // afterwards for frames to follow it.
            engine_.touch().fingerUp(kFinger);
            fingerDown_ = false;
            answer = {{"ok", true}};
        }
    } else if (command == "press") {
        std::string name;
        in >> name;
        answer = name.empty() ? Error("press needs a button name") : press(name);
    } else if (command == "back") {
        // The Back key (Escape on a desktop) for one frame.
        engine::Input::setBackPressed(true);
        engine_.step(kFrameTime);
        engine::Input::setBackPressed(false);
        answer = {{"ok", true}};
    } else if (command == "stick") {
        answer = stick(in);
    } else if (command == "state") {
        answer = snapshot();
    } else if (command == "screenshot") {
        std::string path;
        // Takes the whole rest of the line after leading blanks, so a path may contain spaces,
        // unlike the one-word name of press.
        std::getline(in >> std::ws, path);
        // The callback must be tested before it is called: calling an empty std::function throws.
        // The save itself happens inside the last condition, whose result picks the answer.
        if (path.empty()) answer = Error("screenshot needs a file name");
        else if (!screenshot) answer = Error("screenshots need the window (run without --headless)");
        else if (!screenshot(path)) answer = Error("could not write " + engine::logQuote(path, 200) + " (see the log)");
        else answer = {{"ok", true}, {"file", path}};
    } else if (command == "quit") {
        // Only records the wish. The front-end still receives this answer and then finds
        // quitRequested() true.
        quit_ = true;
        answer = {{"ok", true}};
    } else {
        answer = Error("unknown command " + engine::logQuote(command) +
                       " (step, down, move, up, press, back, stick, state, screenshot, quit)");
    }
    // Names and commands come from outside: bad UTF-8 in them must not end the game.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Automation::stick(std::istringstream& in) {
    // The same direction control the keyboard and the on-screen stick move, in a slot of its own.
    std::string first;
    in >> first;
    // The first word is read as text because it may be "release" instead of a number.
    if (first == "release") {
        engine::Input::setDirection(engine::DirectionSource::Script, {});
        return {{"ok", true}};
    }
    // That word is already taken from the stream, so it is put back in front of the rest: "0.5 -1"
    // is split and joined again, and the extra blank is skipped. With no arguments this holds just
    // a blank, and the first number fails.
    std::istringstream rest(first + " " + std::string(std::istreambuf_iterator<char>(in), {}));
    double x = 0, y = 0;
    if (!ParseNumber(rest, x) || !ParseNumber(rest, y) || !AtEnd(rest) || std::fabs(x) > 1.0 || std::fabs(y) > 1.0) {
        return Error("stick needs X Y, each -1..1 (right and up positive), or release");
    }
    engine::Input::setDirection(engine::DirectionSource::Script, {float(x), float(y), true});
    return {{"ok", true}};
}

// Rounds to the nearest frame instead of cutting. The frame time is a float slightly above 1/60,
// so 0.5 seconds gives about 29.999998, which must count as 30 frames and not 29. A stretch under
// half a frame, such as 0.005 seconds, runs none.
json Automation::step(double seconds) {
    // seconds is bounded by kMaxStepSeconds, so the count fits easily.
    const auto frames = std::int64_t(std::llround(seconds / kFrameTime));
    for (std::int64_t i = 0; i < frames; ++i) engine_.step(kFrameTime);
    // The count tells a script how much game time really passed, as it can differ from the seconds
    // asked.
    return {{"ok", true}, {"frames", frames}};
}

// Finds a button by exact name and taps its centre. The first match wins, with the current scene
// searched before the persistent one. An ok answer says that the tap was sent, not what the button
// did with it.
json Automation::press(const std::string& name) {
    if (fingerDown_) return Error("lift the finger before pressing a button");
    engine::Button* target = nullptr;
    for (engine::Scene* scene : {&engine_.scene(), &engine_.persistentScene()}) {
        for (engine::Button* b : scene->findComponents<engine::Button>()) {
            if (b->object().name() == name) {
                target = b;
                break;
            }
        }
        // The break above leaves just the inner loop; this one keeps the persistent scene from
        // replacing a match.
        if (target) break;
    }
    if (!target) return Error("no active button named " + engine::logQuote(name));
    if (!target->acceptsClicks()) return Error("button " + engine::logQuote(name) + " does not take clicks now");
    auto* rect = target->getComponent<engine::RectTransform>();
    if (!rect) return Error("button " + engine::logQuote(name) + " has no rectangle");
    // Copied before any frame runs, because the tap may close or destroy the button; `target` and
    // `rect` are not used after the first step.
    const glm::vec2 center = rect->screenRect().center();
    // A tap through the same path a finger takes: down, one frame, up, one frame.
    engine_.touch().fingerDown(kFinger, center);
    // The press needs a frame of its own, so that the game sees the finger down before it is
    // lifted. The finger is up again on return, so fingerDown_ stays false.
    engine_.step(kFrameTime);
    engine_.touch().fingerUp(kFinger);
    engine_.step(kFrameTime);
    const glm::vec2 at = engine::Screen::toReference(center);
    return {{"ok", true}, {"x", at.x}, {"y", at.y}};
}

// Absence has several forms: canvas, board and hand become empty objects, end and hint become
// null, and settings is left out altogether.
json Automation::snapshot() const {
    json s;
    s["ok"] = true;
    s["scene"] = engine_.activeSceneName();
    s["paused"] = engine_.time().playerPaused;
    // The settings panel's answer lines (an export's place, an import's outcome, how the progress is kept).
    if (const UIPauseMenu* menu = engine_.scene().findComponent<UIPauseMenu>(); menu && menu->SettingsPanel.get()) {
        // Either label may be unset, and then reads as empty text.
        const engine::Text* note = menu->SettingsNote.get();
        const engine::Text* storage = menu->SettingsStorage.get();
        s["settings"] = {{"open", menu->SettingsOpen()},
                         {"note", note ? note->text() : ""},
                         {"storage", storage ? storage->text() : ""}};
    }
    s["buttons"] = Buttons(engine_);
    s["flags"] = {{"started", GameBase::LevelStarted()},
                  {"finished", GameBase::LevelFinished()},
                  {"success", GameBase::LevelSuccess()}};
    s["options"] = {{"level", GameOptions::Level()},
                    {"levelScore", GameOptions::LevelScore()},
                    {"bestScore", GameOptions::BestScore()},
                    {"session", GameOptions::Session()},
                    {"sound", GameOptions::Sound()},
                    {"vibrate", GameOptions::Vibrate()}};

    json canvas = json::object();
    if (const UICanvas* c = UICanvas::_instance.get()) {
        std::string active;
        json shown = json::array();
        for (const auto& [name, panel] : Panels(*c)) {
            // Skipped before the comparison below, or an unset panel would equal a null Active()
            // and lend it its name.
            if (!panel) continue;
            if (panel == c->Active()) active = name;
            // Several panels can be shown at once, while "active" names one, or stays empty when
            // none matches.
            if (panel->object().activeInHierarchy()) shown.push_back(name);
        }
        canvas["active"] = active;
        canvas["shown"] = shown;
        const engine::Text* level = c->Level.get();
        const engine::Text* timer = c->Timer.get();
        canvas["texts"] = {{"Level", level ? level->text() : ""},
                           {"Timer", timer ? timer->text() : c->GetTimer()},
                           {"Amazing", c->AmazingText()}};
        canvas["seconds"] = c->Seconds;
    }
    s["canvas"] = canvas;

    json board = json::object();
    if (const Garden* g = Garden::_instance.get()) {
        json popColor = json::object();
        // JSON object keys are strings, so colour 2 is written as "2"; the goals below are keyed
        // by colour name instead.
        for (const auto& [color, count] : g->LevelPopColor) popColor[std::to_string(color)] = count;
        json goals = json::object();
        for (GoalColor color : {GoalColor::All, GoalColor::Blue, GoalColor::Yellow, GoalColor::Red}) {
            goals[GoalColorName(color)] = g->GetGoalForColor(color);
        }
        json fields = json::array();
        for (int row = 0; row < g->Size; ++row) {
            for (int column = 0; column < g->Size; ++column) {
                const Field* f = g->FieldAt(row, column);
                // Missing and inactive fields are skipped, so a garden of size 4 lists at most 16
                // entries. Readers must use an entry's row and column, not its position in the
                // list.
                if (!f || !f->object().activeInHierarchy()) continue;
                json field = ScreenPoint(f->transform().position());
                field["row"] = row;
                field["column"] = column;
                field["under"] = f->IsUnder();
                // An empty field keeps the "crop" key with null.
                if (const Crop* crop = f->Crop()) field["crop"] = {{"color", crop->color}, {"count", crop->Count}};
                else field["crop"] = nullptr;
                fields.push_back(field);
            }
        }
        // The two fields lit as the dragged pair's landing, or none.
        json landing = json::array();
        // The landing is reported as a pair or not at all, left before right.
        if (g->LandingL() && g->LandingR()) {
            for (const Field* f : {g->LandingL(), g->LandingR()}) landing.push_back({{"row", f->Row}, {"column", f->Column}});
        }
        board = {{"size", g->Size},
                 {"maxColors", g->MaxColors},
                 {"bombs", Garden::Bombs()},
                 {"busy", Garden::Busy()},
                 {"endless", g->EndlessMode},
                 {"round", g->EndlessRound()},
                 {"popCount", g->LevelPopCount},
                 {"popColor", popColor},
                 {"goals", goals},
                 {"fields", fields},
                 {"landing", landing}};
    }
    s["board"] = board;

    json hand = json::object();
    // The search includes inactive objects, so the hand is reported while hidden and "shown" tells
    // the difference.
    if (const Hand* h = engine_.scene().findComponent<Hand>(true)) {
        hand = ScreenPoint(h->transform().position());
        hand["busy"] = h->IsBusy();
        hand["shown"] = h->object().activeInHierarchy();
        const Crop* l = h->L.get();
        const Crop* r = h->R.get();
        // With either crop missing the pair is an empty array, and the four position keys below
        // are absent.
        hand["pair"] = l && r ? json::array({l->color, r->color}) : json::array();
        if (l && r) {
            hand["left"] = ScreenPoint(l->transform().position());
            hand["right"] = ScreenPoint(r->transform().position());
            // Where the board's downward rays from the crops meet the garden: the
            // screen points to line up with fields when dragging.
            hand["leftGround"] = ScreenPoint(Ground(l->transform().position()));
            hand["rightGround"] = ScreenPoint(Ground(r->transform().position()));
        }
        hand["next"] = json::array({h->ColorC(), h->ColorD()});
        const engine::Object* bottom = h->Bottom.get();
        // Rounded to whole degrees, so a turn that ends at 89.98 reads 90.
        hand["yaw"] = bottom ? std::round(bottom->transform().localEulerAngles().y) : 0.0f;
    }
    s["hand"] = hand;

    json bomb = {{"shown", false}};
    if (const HandBomb* b = engine_.scene().findComponent<HandBomb>(true)) {
        // Replaces the whole object, including the default "shown", which therefore has to be set
        // again afterwards.
        bomb = ScreenPoint(b->transform().position());
        bomb["ground"] = ScreenPoint(Ground(b->transform().position()));
        bomb["shown"] = b->object().activeInHierarchy();
    }
    s["bomb"] = bomb;

    json counters = json::array();
    for (const UIGoalCounter* counter : engine_.scene().findComponents<UIGoalCounter>(true)) {
        const engine::Text* text = counter->object().getComponentInChildren<engine::Text>(true);
        counters.push_back({{"color", GoalColorName(counter->Color)},
                            {"shown", counter->object().activeInHierarchy()},
                            {"text", text ? text->text() : ""},
                            {"check", counter->Checked()}});
    }
    s["counters"] = counters;

    json scores = json::array();
    for (const UIGameScore* score : engine_.scene().findComponents<UIGameScore>(true)) {
        const engine::Text* label = score->Label.get();
        scores.push_back(label ? label->text() : "");
    }
    s["scores"] = scores;

    // Whether the day has ended and how, as every scene's end section says;
    // a won day's stars and its best score once its panel shows them.
    if (const GardenEnd* dayEnd = engine_.scene().findComponent<GardenEnd>(true)) {
        json end = {{"ended", GameBase::LevelFinished()}};
        // Left out while the day runs, so that its absence is not taken for a loss.
        if (GameBase::LevelFinished()) end["won"] = GameBase::LevelSuccess();
        if (dayEnd->Earned() > 0) {
            end["stars"] = dayEnd->Earned();
            end["dayBest"] = dayEnd->Best();
        }
        s["end"] = end;
    } else {
        s["end"] = nullptr;
    }

    // The first lesson showing: its name and words, or none.
    const GardenHints* hints = engine_.scene().findComponent<GardenHints>(true);
    if (hints && hints->Showing() != GardenHints::Kind::None) {
        s["hint"] = {{"name", GardenHints::Name(hints->Showing())}, {"text", GardenHints::Words(hints->Showing())}};
    } else {
        s["hint"] = nullptr;
    }
    // Raised last, when the sections above are already filled in.
    GameSnapshot::Sections().raise(s);
    return s;
}
