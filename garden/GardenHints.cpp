/*
 * Chooses the lesson that is due in each frame, shows its card and moves the ghost finger for the
 * two drag lessons. onUpdate is the centre: a lesson in words runs until its time is up, otherwise
 * Wanted picks the lesson and Show switches to it. MarkSeen changes the _seen flags and the
 * options store together, so a lesson once learnt stays away in later scenes too. While the player
 * holds a piece, the card is hidden and both the card's clock and the ghost's stroke stand still.
 */
#include "garden/GardenHints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "core/GameBase.h"
#include "core/GameOptions.h"
#include "core/GameSound.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "garden/Crop.h"
#include "garden/Field.h"
#include "garden/Garden.h"
#include "garden/Hand.h"
#include "garden/HandBomb.h"

namespace {

constexpr glm::vec3 kStartAhead{0.0f, 0.0f, 2.0f};    // the stroke starts beyond the piece and the card, never on them
constexpr glm::vec3 kFingerBelow{0.0f, 0.25f, -0.6f};  // the ghost finger holds its piece from below, as the hand rides

// Eases from 0 to 1 with no jolt at either end. The clamp lets callers pass values outside that
// range: -0.3 gives 0, 0.5 gives 0.5 and 1.8 gives 1.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

const char* GardenHints::Name(Kind kind) {
    switch (kind) {
        case Kind::Drag: return "drag";
        case Kind::Match: return "match";
        case Kind::Ripe: return "ripe";
        case Kind::Bomb: return "bomb";
        case Kind::Lock: return "lock";
        case Kind::None: break;
    }
    return "";
}

const char* GardenHints::StoreKey(Kind kind) {
    switch (kind) {
        case Kind::Drag: return "HintDrag";
        case Kind::Match: return "HintMatch";
        case Kind::Ripe: return "HintRipe";
        case Kind::Bomb: return "HintBomb";
        case Kind::Lock: return "HintLock";
        case Kind::None: break;
    }
    return "";
}

const char* GardenHints::Words(Kind kind) {
    switch (kind) {
        case Kind::Drag: return "Drag the pair onto two free fields, tap it to turn";
        case Kind::Match: return "Three of a colour side by side grow!";
        case Kind::Ripe: return "A ripe crop is harvested by its next match";
        case Kind::Bomb: return "Drag the bomb onto the garden: it clears 3 x 3";
        case Kind::Lock: return "The padlock keeps the bomb until day 5";
        case Kind::None: break;
    }
    return "";
}

void GardenHints::onEnable() {
    _onFinishCheck = Garden::OnFinishCheck.subscribe([this] {
        // The first finish check ends the drag lesson and, through _placedOnce, opens the way for
        // the match lesson.
        _placedOnce = true;
        MarkSeen(Kind::Drag);
    });
    if (engine::Button* skip = Skip.get()) {
        _onSkip = skip->clicked.subscribe([this] {
            // Marked before Show clears _showing, which still names the skipped lesson here. Left
            // unseen, the lesson would be picked again by Wanted on the next update.
            MarkSeen(_showing);
            Show(Kind::None);
        });
    }
}

void GardenHints::onDisable() {
    _onFinishCheck.reset();
    _onSkip.reset();
}

void GardenHints::onStart() {
    for (Kind kind : {Kind::Drag, Kind::Match, Kind::Ripe, Kind::Bomb, Kind::Lock}) {
        // The slot for None is never filled; MarkSeen turns None away before it reaches the store.
        _seen[std::size_t(kind)] = GameOptions::GetBool(StoreKey(kind));
    }
    engine::Scene& here = engine::Engine::current().scene();
    _hand = here.findComponent<Hand>(true);
    _bomb = here.findComponent<HandBomb>(true);
    // onUpdate compares the current count with this one: a lower count means that a bomb was used
    // in this scene.
    _bombsAtStart = Garden::Bombs();
    Show(Kind::None);
}

void GardenHints::MarkSeen(Kind kind) {
    // Returning early for a seen lesson lets onUpdate call this in every frame without writing to
    // the store each time.
    if (kind == Kind::None || Seen(kind)) return;
    _seen[std::size_t(kind)] = true;
    GameOptions::SetBool(StoreKey(kind), true);
}

bool GardenHints::PieceHeld() const {
    const Hand* hand = _hand.get();
    const HandBomb* bomb = _bomb.get();
    return (hand && hand->IsSelected()) || (bomb && bomb->IsHeld());
}

bool GardenHints::AnyRipe() const {
    const Garden* garden = Garden::_instance.get();
    if (!garden) return false;
    for (int row = 0; row < garden->Size; ++row) {
        for (int column = 0; column < garden->Size; ++column) {
            const Field* f = garden->FieldAt(row, column);
            const Crop* crop = f ? f->Crop() : nullptr;
            if (crop && crop->Count >= 3) return true;
        }
    }
    return false;
}

// The order of the tests is the order of priority, and the first lesson that fits wins. An empty L
// means that no pair is in the hand, as between a placement and the next deal, so new lessons wait
// until a pair is there.
GardenHints::Kind GardenHints::Wanted() const {
    const Hand* hand = _hand.get();
    if (GameBase::LevelFinished() || !hand || !hand->object().activeInHierarchy() || !hand->L) return Kind::None;
    // The card's band holds the near row of a board beyond 5 x 5 (the endless
    // garden grown): a lesson not yet seen waits for a board that leaves room.
    const Garden* garden = Garden::_instance.get();
    if (!garden || garden->Size > kRoomyBoard) return Kind::None;
    // _placedOnce belongs to this scene, while Seen reaches back to earlier ones. A player who
    // skipped the drag lesson therefore still has to place a pair here before the match lesson
    // comes up.
    if (!Seen(Kind::Drag) && !_placedOnce) return Kind::Drag;
    if (!Seen(Kind::Match) && _placedOnce) return Kind::Match;
    if (!Seen(Kind::Ripe) && AnyRipe()) return Kind::Ripe;
    const HandBomb* bomb = _bomb.get();
    if (!Seen(Kind::Bomb) && bomb && bomb->object().activeInHierarchy() && Garden::Bombs() > 0) return Kind::Bomb;
    const engine::Object* lock = hand->BombUnlock.get();
    // Waits for the match lesson, or the padlock would be explained before the first pair has been
    // placed.
    if (!Seen(Kind::Lock) && Seen(Kind::Match) && lock && lock->activeInHierarchy()) return Kind::Lock;
    return Kind::None;
}

// Switches the card, the words and the ghost's piece together and restarts both clocks, so it
// should be called only when the lesson changes. Drag and Bomb are not marked as seen here: they
// return in later scenes until the player has done them or skipped them.
void GardenHints::Show(Kind kind) {
    _showing = kind;
    _shownFor = 0.0f;
    _stroke = 0.0f;
    if (engine::CanvasGroup* card = Card.get()) card->object().setActive(kind != Kind::None);
    if (engine::Text* text = Text.get()) text->setText(Words(kind));
    if (engine::Object* pair = GhostPair.get()) pair->setActive(kind == Kind::Drag);
    if (engine::Object* bomb = GhostBomb.get()) bomb->setActive(kind == Kind::Bomb);
    if (kind == Kind::None) return;
    GameSound::Play("Hint");
    // A lesson in words counts as learnt once it has been shown.
    if (kind == Kind::Match || kind == Kind::Ripe || kind == Kind::Lock) MarkSeen(kind);
}

void GardenHints::onUpdate() {
    const float dt = engine::Engine::current().time().deltaTime;
    if (Garden::Bombs() < _bombsAtStart) MarkSeen(Kind::Bomb);  // the bomb has been used: learnt
    // Lessons in words are marked as seen the moment they appear, so Wanted no longer returns
    // them. They have to run out by their own clock; compared with Wanted, they would close one
    // frame after opening.
    const bool timed = _showing == Kind::Match || _showing == Kind::Ripe || _showing == Kind::Lock;
    if (timed) {
        if (!PieceHeld()) _shownFor += dt;
        const Garden* garden = Garden::_instance.get();
        const bool crowded = garden && garden->Size > kRoomyBoard;
        if (_shownFor >= kShowSeconds || GameBase::LevelFinished() || crowded) Show(Kind::None);
    } else {
        const Kind want = Wanted();
        if (want != _showing) Show(want);
    }
    const bool held = PieceHeld();
    // Only the alpha changes while a piece is held; whether the card is active stays with Show, so
    // it comes back with the same lesson.
    if (engine::CanvasGroup* card = Card.get()) card->setAlpha(held ? 0.0f : 1.0f);
    // A step of 0 freezes the stroke, which goes on from the same point after the release.
    PlaceGhost(held ? 0.0f : dt);
    engine::Engine& engine = engine::Engine::current();
    if (engine::Object* ghost = Ghost.get()) {
        const bool moving = !held && (_showing == Kind::Drag || _showing == Kind::Bomb);
        ghost->setActive(moving);
        // The ghost moves every frame by itself: a window that draws only changes must keep stepping.
        if (moving) engine.requestFrame();
    }
    // A lesson in words goes at a known time: be stepped then, on a screen that is otherwise still.
    if (_showing == Kind::Match || _showing == Kind::Ripe || _showing == Kind::Lock) {
        // After 1.5 seconds on show this asks for a frame 3.5 seconds from now. While a piece is
        // held _shownFor stands still, so the requested time moves along with the clock.
        engine.requestFrameAt(engine.time().time + double(kShowSeconds - _shownFor));
    }
}

// The stroke the ghost finger shows: the pair to the two free fields nearest
// it, lying as the pair lies now, or the bomb to the middle of the board.
bool GardenHints::PickStroke(glm::vec3& from, glm::vec3& to) const {
    const Garden* garden = Garden::_instance.get();
    if (!garden) return false;
    if (_showing == Kind::Bomb) {
        const HandBomb* bomb = _bomb.get();
        // Whole-number division: a board of 5 gives row and column 2, the true centre, while a
        // board of 4 also gives 2, just past it.
        const Field* middle = garden->FieldAt(garden->Size / 2, garden->Size / 2);
        if (!bomb || !middle) return false;
        from = bomb->StartPosition() + kStartAhead;
        to = middle->transform().position();
        // The end takes the height of the start, so the ghost glides level.
        to.y = from.y;
        return true;
    }
    const Hand* hand = _hand.get();
    if (!hand) return false;
    const engine::Object* bottom = hand->Bottom.get();
    // The added degree keeps float noise around 0 and 180 on one side of the wrap: 179.9 becomes
    // 0.9 and 0.1 becomes 1.1, both along rows, while 90 becomes 91 and is not.
    const float yaw = bottom ? std::fmod(std::fabs(bottom->transform().localEulerAngles().y) + 1.0f, 180.0f) : 1.0f;
    const bool alongRows = yaw < 45.0f || yaw > 135.0f;
    from = hand->StartPosition() + kStartAhead;
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (int row = 0; row < garden->Size; ++row) {
        for (int column = 0; column < garden->Size; ++column) {
            const Field* a = garden->FieldAt(row, column);
            // In the last row or column the partner lies past the edge, so the search relies on
            // FieldAt giving null there.
            const Field* b = alongRows ? garden->FieldAt(row + 1, column) : garden->FieldAt(row, column + 1);
            if (!a || !b || !a->Empty() || !b->Empty() || !a->object().activeInHierarchy() || !b->object().activeInHierarchy()) continue;
            const glm::vec3 mid = (a->transform().position() + b->transform().position()) * 0.5f;
            // Measured at the height of the start, so only the distance across the ground counts.
            // Of two equally near places, the first one found stays.
            const float d = glm::distance(glm::vec3(mid.x, from.y, mid.z), from);
            if (d < best) {
                best = d;
                to = {mid.x, from.y, mid.z};
                found = true;
            }
        }
    }
    return found;
}

void GardenHints::PlaceGhost(float dt) {
    engine::Object* ghost = Ghost.get();
    if (!ghost) return;
    glm::vec3 from, to;
    if ((_showing != Kind::Drag && _showing != Kind::Bomb) || !PickStroke(from, to)) {
        ghost->setActive(false);
        return;
    }
    // The remainder carries over into the next loop, so a long frame doesn't shift the rhythm.
    _stroke = std::fmod(_stroke + dt, kLoopSeconds);
    const float u = _stroke / kLoopSeconds;
    // Appear, carry the piece over, hold it there a moment, vanish.
    const float along = Smooth((u - 0.15f) / 0.55f);
    // The smaller of two ramps: growing during the first 0.22 seconds and shrinking during the
    // last 0.26 or so. The travel lies between them, from 0.33 to 1.54 seconds, so the ghost moves
    // only at full size.
    const float size = std::min(Smooth(u / 0.1f), Smooth((1.0f - u) / 0.12f));
    ghost->transform().setPosition(from + (to - from) * along);
    // Kept just above 0, because a transform scaled to 0 has no inverse.
    ghost->transform().setLocalScale(glm::vec3(std::max(size, 1e-3f)));
    if (engine::Transform* tip = ghost->transform().findChild("Tip")) {
        const float press = u < 0.15f ? 0.85f : 1.0f;  // pressed while it grips
        tip->setLocalPosition(kFingerBelow);
        tip->setLocalScale(glm::vec3(0.42f * press));
    }
}
