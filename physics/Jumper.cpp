/*
 * Moves the player through physics callbacks. Fixed steps set the sideways velocity and move the
 * camera point, collisions set the vertical speed, and late updates watch for a fall and end the
 * opening zoom. Steering and bouncing share the rigidbody's velocity: steering carries the
 * vertical speed through, and a bounce leaves x and z as they are.
 */
#include "physics/Jumper.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/CResources.h"
#include "core/GameBase.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/MathUtil.h"
#include "engine/tween/TweenManager.h"
#include "physics/PhysicsMath.h"
#include "ui/UICanvas.h"

namespace {

engine::Engine& Current() { return engine::Engine::current(); }

// Zero counts as positive, which does no harm in Steer because log(1) is 0.
float SignOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

void Jumper::onCreate() {
    _rb = getComponent<engine::Rigidbody>();
    _audio = getComponent<engine::AudioSource>();
    object().setTag("Player");
    _targetGroup = object().scene().findComponent<engine::CameraTargetGroup>();
    engine::CameraTargetGroup* group = _targetGroup.get();
    engine::Object* target = Target.get();
    if (group && target) {
        // Target must already be in the group here: its normal radius is saved before
        // PreviewRadius replaces it, and AutoZoom puts it back.
        const int member = group->findMember(*target);
        if (member >= 0) {
            _startRadius = group->members()[std::size_t(member)].radius;
            group->members()[std::size_t(member)].radius = PreviewRadius;
        }
    }
}

void Jumper::onFixedUpdate() {
    const float dt = Current().time().deltaTime;
    Steer(dt);
    FollowCamera(dt);
}

void Jumper::Steer(float dt) {
    engine::Rigidbody* rb = _rb.get();
    if (!rb) return;
    glm::vec3 v = rb->velocity();
    const engine::DirectionInput& stick = engine::Input::direction();
    if (!GameBase::LevelFinished() && stick.pressed) {
        // The log curve favours small tilts: with Move at 1, half stick gives ln 2, about 0.69,
        // and full stick ln 3, about 1.10.
        const float sx = SignOf(stick.x) * std::log(2.0f * std::fabs(stick.x) + 1.0f) * Move;
        const float sz = SignOf(stick.y) * std::log(2.0f * std::fabs(stick.y) + 1.0f) * Move;
        v = transform().transformDirection({sx, v.y, sz});
        if (engine::Object* container = Container.get()) {
            const glm::vec3 look{stick.x, 0.0f, stick.y};
            // A centred stick that still counts as held has no direction to face.
            if (glm::length(look) > 1e-6f) {
                const glm::quat to = engine::lookRotation(glm::normalize(look), engine::kUp);
                const float k = std::clamp(10.0f * dt, 0.0f, 1.0f);
                container->transform().setRotation(glm::slerp(container->transform().rotation(), to, k));
            } else {
                physicsmath::WarnOnce("Jumper: the stick is held at its centre, Container keeps its facing");
            }
        }
    }
    // Braking applies with or without stick input. At Stop 0.3 and a 0.02 s step the factor is
    // 0.994; the min keeps a long step from turning it negative and reversing the motion.
    const float brake = 1.0f - std::min(1.0f, Stop * dt);
    v.x *= brake;
    v.z *= brake;
    rb->setVelocity(v);
}

void Jumper::FollowCamera(float dt) {
    engine::Object* target = Target.get();
    if (!target) return;
    glm::vec3 t = target->transform().position();
    const glm::vec3 p = transform().position();
    const float d = glm::distance(t, p);
    const float k = std::clamp(Stop * dt, 0.0f, 1.0f);
    // Near the jumper and with ground within 4 units below, the point heads for the ground hit, so
    // it doesn't follow each bounce.
    if (d < 4.0f && engine::raycast({p, {0.0f, -1.0f, 0.0f}}, _hit, 4.0f)) {
        t += (_hit.point - t) * k;
        target->transform().setPosition(t);
        return;
    }
    t.x += (p.x - t.x) * k;
    // Over a gap the height is left alone until the jumper is more than 4 units away.
    if (d > 4.0f) t.y += (p.y - t.y) * k;
    t.z += (p.z - t.z) * k;
    target->transform().setPosition(t);
}

void Jumper::onLateUpdate() {
    // A finished level is left alone, so falling after a win can't report a failure.
    if (GameBase::LevelFinished()) return;
    if (transform().position().y < -10.0f) {
        if (engine::Rigidbody* rb = _rb.get()) {
            rb->setIsKinematic(true);
            rb->setVelocity(glm::vec3(0.0f));
        }
        GameBase::EndGame(false, 0);
        return;
    }
    AutoZoom();
}

void Jumper::AutoZoom() {
    if (!GameBase::LevelStarted() || _zoomed) return;
    // Set before the lookups, so the zoom is tried once even when the group or target is gone.
    _zoomed = true;
    engine::CameraTargetGroup* group = _targetGroup.get();
    engine::Object* target = Target.get();
    if (!group || !target) return;
    const int member = group->findMember(*target);
    if (member >= 0) group->members()[std::size_t(member)].radius = _startRadius;
}

void Jumper::TryJump(const engine::Collision& collision) {
    if (!collision.collider || !collision.object().compareTag("Wall")) return;
    if (collision.contacts.empty()) return;
    const engine::ContactPoint& contact = collision.contacts.front();
    const glm::vec3 n = contact.normal;
    // Only the first contact is judged. A normal of (0.6, 0.8, 0) bounces; (0.8, 0.6, 0) is too
    // steep.
    if (std::fabs(n.x) > 0.7f || n.y < 0.0f || std::fabs(n.z) > 0.7f) return;
    engine::Rigidbody* rb = _rb.get();
    if (!rb) return;
    glm::vec3 v = rb->velocity();
    // The vertical speed is replaced, not added to, so the fall's height doesn't matter. With Jump
    // 6, flat ground gives 6 and a normal of (0.7, 0.14, 0.7) gives 0.3 * 6 = 1.8.
    v.y = std::max(n.y, 0.3f) * Jump;
    rb->setVelocity(v);
    ++_bounces;

    engine::Engine& e = Current();
    const glm::vec3 at = contact.point + glm::vec3(0.0f, e.random().range(0.01f, 0.05f), 0.0f);
    if (engine::Object* ink = CResources::Instantiate("FX/Ink", at)) {
        ink->transform().setParent(&collision.object().transform(), true);
    }
    if (engine::AudioSource* audio = _audio.get(); audio && audio->clip() && !audio->isPlaying()) audio->play();

    // The last squash is stopped first, or two sequences would drive the same scale; a full run
    // takes 0.1 + 0.25 + 0.35 + 0.3 = 1 s.
    _sequence.kill();
    if (engine::Object* model = Model.get()) {
        engine::TweenManager& tweens = e.tweens();
        engine::Transform& scale = model->transform();
        _sequence = tweens.sequence()
                        .append(tweens.scaleTo(scale, {0.5f, 0.9f, 0.5f}, 0.1f))
                        .appendInterval(0.25f)
                        .append(tweens.scaleTo(scale, {0.9f, 0.5f, 0.9f}, 0.35f))
                        .append(tweens.scaleTo(scale, {0.5f, 0.9f, 0.5f}, 0.3f));
    }
    if (GameBase::LevelStarted()) GameBase::LightImpact();
}

void Jumper::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Finish")) return;
    const UICanvas* canvas = UICanvas::_instance.get();
    // Without a canvas the win scores 0.
    const float seconds = canvas ? canvas->Seconds : 0.0f;
    GameBase::EndGame(true, static_cast<int>(std::ceil(seconds)));
}
