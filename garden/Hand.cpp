/*
 * Runs the turns of the player's crop pair. BackLF deals a pair and clears _busy, OnSelect starts
 * the drag, onLateUpdate previews the landing, and OnDeselect places the pair, flies it back or
 * turns it. After a placement the hand stays busy until the board's finish check, which empties
 * the crop handles so that BackLF deals the next colours. A release that sets _busy must lead to
 * BackLF in the end, or the hand would take no further drop.
 */
#include "garden/Hand.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/CResources.h"
#include "core/GameBase.h"
#include "core/GameSound.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/input/Selectable.h"
#include "engine/tween/TweenManager.h"
#include "garden/Crop.h"
#include "garden/Field.h"
#include "garden/Garden.h"
#include "garden/HandDrag.h"
#include "garden/HandNext.h"

namespace {

engine::TweenManager& Tweens() { return engine::Engine::current().tweens(); }

constexpr float kRestRadius = 0.5f;  // closer than this to the rest position is a tap, not a drop
constexpr float kShadowLift = 0.02f;  // the markers sit this far above the tiles' tops: on them, never in them

}  // namespace

void Hand::onCreate() {
    auto& selectable = object().addComponent<engine::Selectable>();
    selectable.deselectOnUp = true;
    _onSelect = selectable.selected.subscribe([this](const engine::Finger& f) { OnSelect(f); });
    _onDeselect = selectable.deselected.subscribe([this] { OnDeselect(); });
    _selectable = &selectable;
    _drag = &object().addComponent<HandDrag>();
    _audio = getComponent<engine::AudioSource>();
    // Busy until the first BackLF, one second after onStart, so a release before the first deal
    // does nothing.
    _busy = true;
}

void Hand::onEnable() {
    _onFinishCheck = Garden::OnFinishCheck.subscribe([this] { OnFinishCheck(); });
    _onGameEnd = GameBase::GameEnd.subscribe([this] { OnGameEnd(); });
}

void Hand::onDisable() {
    _onFinishCheck.reset();
    _onGameEnd.reset();
}

void Hand::onStart() {
    // Read once and then used for the tap test, the fly-back and the return after a placement, so
    // the hand must already be at its final resting place.
    _startPosition = transform().position();
    Garden* garden = Garden::_instance.get();
    // C and D hold the next pair. The first BackLF moves them into A and B and draws new ones for
    // the preview.
    _colorC = garden ? garden->GetRandomColor() : 0;
    _colorD = garden ? garden->GetRandomColor() : 0;
    engine::logInfo("[hand] bomb: " + std::to_string(Garden::Bombs()) +
                    " unlock: " + (Garden::BombsUnlocked() ? "True" : "False"));
    if (engine::Object* bomb = Bomb.get()) bomb->setActive(Garden::Bombs() > 0);
    if (engine::Object* sign = BombUnlock.get()) {
        sign->setActive(!(garden && garden->EndlessMode) && !Garden::BombsUnlocked());
    }
    invoke("BackLF", 1.0f, [this] { BackLF(); });
}

// Puts a single crop into the hand and lets it grow from nothing in half a second. Gives null if
// the copy can't be made or carries no Crop, so callers have to allow for an empty side.
Crop* Hand::MakeCrop(int color, float x) {
    engine::Object* copy = CResources::Instantiate(std::string("Crop/") + Garden::GetCropName(color), glm::vec3(0.0f),
                                                   glm::quat(1, 0, 0, 0), &transform());
    if (!copy) return nullptr;
    copy->transform().setLocalPosition({x, 0.121f, 0.0f});
    copy->transform().setLocalScale(glm::vec3(0.0f));
    Crop* crop = copy->getComponent<Crop>();
    if (!crop) return nullptr;
    crop->Count = 1;
    crop->SetColor(color);
    Tweens().scaleTo(copy->transform(), glm::vec3(1.0f), 0.5f);
    return crop;
}

void Hand::SetMarkers(bool active) {
    if (Field* left = Left.get()) left->object().setActive(active);
    if (Field* right = Right.get()) right->object().setActive(active);
}

void Hand::BackLF() {
    SetMarkers(false);
    Garden* garden = Garden::_instance.get();
    // A pair is dealt only when L is empty. After a tap or a refused drop the crops are still
    // there, so the player keeps the same pair and the preview doesn't move on.
    if (!L) {
        _colorA = _colorC;
        _colorB = _colorD;
        L = MakeCrop(_colorA, -0.625f);
        R = MakeCrop(_colorB, 0.625f);
        _colorC = garden ? garden->GetRandomColor() : 0;
        _colorD = garden ? garden->GetRandomColor() : 0;
        if (HandNext* next = Next.get()) next->SetNext(_colorC, _colorD);
    }
    if (garden) garden->CheckPosition(*this);
    _busy = false;
}

bool Hand::FarFromRest() const { return glm::distance(transform().position(), _startPosition) > kRestRadius; }

void Hand::OnSelect(const engine::Finger& /*finger*/) {
    // A touch while the board is busy leaves _selected false, so onLateUpdate shows no landing for
    // it.
    if (Garden::Busy()) return;
    _selected = true;
    GameSound::Play("PickUp");
    GameBase::StartGame();
}

void Hand::onLateUpdate() {
    if (!_selected) return;
    Garden* garden = Garden::_instance.get();
    // The check runs before ShowLanding because its result decides whether a landing is shown.
    // Close to the rest position the landing and the markers stay hidden, so a tap doesn't make
    // them flash up.
    if (FarFromRest()) {
        const bool fits = garden && garden->CheckPosition(*this);
        if (garden) garden->ShowLanding(fits);
        SetMarkers(true);
        DropShadows();
    } else {
        if (garden) garden->ShowLanding(false);
        SetMarkers(false);
    }
}

// The markers are the crops' shadows: straight below each crop, on the board's
// tiles, so they fall where the board's rays do.
void Hand::DropShadows() {
    const Garden* garden = Garden::_instance.get();
    const float ground = (garden ? garden->transform().position().y : 0.0f) + kShadowLift;
    const std::pair<Field*, Crop*> sides[] = {{Left.get(), L.get()}, {Right.get(), R.get()}};
    for (const auto& [marker, crop] : sides) {
        if (!marker || !crop) continue;
        // Only x and z are taken from the crop; the height comes from the board, so the marker
        // stays on the ground however high the pair is carried.
        const glm::vec3 above = crop->transform().position();
        marker->transform().setPosition({above.x, ground, above.z});
    }
}

// A refused drop shakes its head: a quick wobble about the upright as it flies back.
void Hand::ShakeNo() {
    // The tween holds a handle instead of this and looks the object up at each step, so it can
    // outlast the hand.
    engine::Handle<engine::Object> self = object().handle();
    Tweens()
        .value(
            0.0f, 1.0f, 0.35f,
            [self](float u) {
                engine::Object* o = self.get();
                if (!o) return;
                // Two full swings that die away: the factor (1 - u) shrinks the 14 degrees to 0.
                // At u = 0.125 the sine is 1 and the angle 14 * 0.875 = 12.25 degrees.
                const float angle = glm::radians(14.0f) * std::sin(u * 6.2831853f * 2.0f) * (1.0f - u);
                o->transform().setLocalRotation(glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)));
            },
            self)
        .onComplete([self] {
            // Sets the exact upright rotation, clearing whatever float error the last step left.
            if (engine::Object* o = self.get()) o->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        });
}

void Hand::OnDeselect() {
    if (_busy || Garden::Busy()) return;
    _selected = false;
    // Set before the paths split, so a second release can't start another move while this one is
    // still running.
    _busy = true;
    Garden* garden = Garden::_instance.get();
    if (garden && garden->CheckPosition(*this)) {
        // _busy stays set here: the crops now lie with the board, and OnFinishCheck brings the
        // hand back.
        garden->SetCrops(L.get(), R.get());
        return;
    }
    if (garden) garden->ShowLanding(false);
    if (FarFromRest()) {
        // Over a taken field, half off the board or over one field only.
        GameSound::Play("Refuse");
        GameSound::Play("FlyBack", 1.0f, 0.6f);
        ShakeNo();
        Tweens().moveTo(transform(), _startPosition, 0.5f).onComplete([this] { BackLF(); });
        return;
    }
    // A tap: turn the pair a quarter so it can go along a row or a column.
    if (engine::AudioSource* audio = _audio.get()) audio->play();
    engine::Object* bottom = Bottom.get();
    // Read before the turn begins, so below it tells how the pair lay until now, not how it will
    // lie.
    const float yaw = bottom ? bottom->transform().localEulerAngles().y : 0.0f;
    if (bottom) {
        Tweens().rotateBy(bottom->transform(), {0.0f, 90.0f, 0.0f}, 0.5f, engine::Space::Self).onComplete([this] {
            BackLF();
        });
    } else {
        BackLF();
    }
    // Euler read-back carries float noise, so "exactly 0 or 180" allows a hair either way.
    const bool alongStart = std::abs(yaw) < 0.01f || std::abs(yaw - 180.0f) < 0.01f || std::abs(yaw - 360.0f) < 0.01f;
    // From 0 or 180 the quarter turn ends across the start direction and the side pieces move in
    // to 1.1; from 90 or 270 it ends along it and they move out to 1.52.
    const float x = alongStart ? 1.1f : 1.52f;
    if (engine::Object* left = ALeft.get()) Tweens().localMoveXTo(left->transform(), -x, 0.5f);
    if (engine::Object* right = ARight.get()) Tweens().localMoveXTo(right->transform(), x, 0.5f);
}

void Hand::OnFinishCheck() {
    // Emptied before the flight home, because BackLF deals a new pair only when it finds L empty.
    L.reset();
    R.reset();
    Tweens().moveTo(transform(), _startPosition, 0.6f).onComplete([this] { BackLF(); });
}

void Hand::OnGameEnd() {
    if (Garden* garden = Garden::_instance.get()) garden->ShowLanding(false);
    // The preview, the markers and the side pieces have handles of their own and are switched off
    // one by one, without counting on the hand's object to take them along.
    object().setActive(false);
    if (HandNext* next = Next.get()) next->object().setActive(false);  // no next pair after the end
    SetMarkers(false);
    if (engine::Object* left = ALeft.get()) left->setActive(false);
    if (engine::Object* right = ARight.get()) right->setActive(false);
}
