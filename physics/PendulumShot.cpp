/*
 * Takes the bob from a swinging pendulum, flies it by itself and hands it back after a miss. LetGo
 * copies the bob's position and velocity and switches the pendulum's object off; onFixedUpdate
 * then integrates the flight until Land ends it with a win or a miss. After a miss HangAgain runs
 * on a delay and restarts the swing. The flying, lying and caught flags keep these stages apart.
 */
#include "physics/PendulumShot.h"

#include "core/GameBase.h"
#include "core/GameSound.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "physics/Pendulum.h"
#include "physics/PhysicsLevel.h"
#include "physics/PhysicsMath.h"

void PendulumShot::onCreate() {
    if (engine::Button* b = Release.get()) _onRelease = b->clicked.subscribe([this] { LetGo(); });
}

void PendulumShot::onStart() {
    const Pendulum* swing = Swing.get();
    const engine::Object* bob = swing ? swing->Bob.get() : nullptr;
    const engine::Object* pivot = swing ? swing->Pivot.get() : nullptr;
    // Kept relative to the pivot, so a pivot that has moved since still gets the bob at the same
    // offset.
    if (bob && pivot) _hang = bob->transform().position() - pivot->transform().position();
}

void PendulumShot::LetGo() {
    Pendulum* swing = Swing.get();
    // A press during flight, while the bob lies, after a catch or once the level is over is
    // ignored, so it costs no move.
    if (_flying || _lying || _caught || !swing || GameBase::LevelFinished()) return;
    engine::Object* bob = swing->Bob.get();
    if (!bob) return;
    _position = bob->transform().position();
    _velocity = swing->currentVelocity;
    _flying = true;
    // The rope goes with the pendulum's object: nothing holds the bob now.
    swing->object().setActive(false);
    if (PhysicsLevel* level = Level.get()) level->AddMove();
    GameSound::Play("RopeRelease");
}

bool PendulumShot::InBasket(const glm::vec3& p) const {
    const engine::Object* basket = Basket.get();
    const engine::Collider* box = basket ? basket->getComponent<engine::Collider>() : nullptr;
    return box && box->bounds().contains(p);
}

void PendulumShot::onFixedUpdate() {
    if (!_flying) return;
    const float dt = float(engine::Engine::current().time().fixedDeltaTime);
    _velocity += engine::Engine::current().physics().gravity() * dt;
    _position += _velocity * dt;
    if (!physicsmath::Finite(_position)) {
        Land(false);
        return;
    }
    if (Pendulum* swing = Swing.get(); swing && swing->Bob.get()) swing->Bob->transform().setPosition(_position);
    // The basket is tested first, so a bob inside its box at floor height still wins.
    if (InBasket(_position)) Land(true);
    else if (_position.y <= Ground + Radius) Land(false);
}

void PendulumShot::Land(bool caught) {
    _flying = false;
    if (caught) {
        _caught = true;
        GameSound::Play("BasketIn");
        if (PhysicsLevel* level = Level.get()) level->Win();
        return;
    }
    _lying = true;
    _position.y = Ground + Radius;
    if (Pendulum* swing = Swing.get(); swing && swing->Bob.get()) swing->Bob->transform().setPosition(_position);
    GameSound::Play("Thud");
    invoke("HangAgain", kLieSeconds, [this] { HangAgain(); });
}

void PendulumShot::HangAgain() {
    _lying = false;
    Pendulum* swing = Swing.get();
    if (!swing) return;
    swing->object().setActive(true);
    const engine::Object* pivot = swing->Pivot.get();
    // Sets both of the pendulum's sub-step states, so the display does not blend from where the
    // bob lay.
    if (pivot) swing->MoveBob(pivot->transform().position() + _hang);
    swing->ResetPendulumForces();
    // Its clock stood still while it was off: it starts again from now.
    swing->currentTime = float(engine::Engine::current().time().fixedTime);
    swing->accumulator = 0.0f;
}
