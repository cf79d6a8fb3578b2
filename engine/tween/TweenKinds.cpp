/*
 * Makes each kind of tween and reads its start values. A maker gets a slot from allocate(), writes
 * the end value into the step state that state() finds, puts rarer data in the slot or its Extra,
 * and returns a handle holding the slot's index and generation. Start values wait: advance() calls
 * start() once the delay is over, and the steps then blend from `from` to `to`. Path tweens have
 * no end value and ask alongPath() for each position instead.
 */
#include "engine/tween/TweenKinds.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

// ---------------------------------------------------------------- making

Tween TweenManager::transformTween(Kind kind, Transform& transform, const glm::vec4& to, float duration) {
    const std::uint32_t index = allocate(kind, transform.object().handleId(), duration);
    state(index).to = to;
    return Tween(this, index, slots_[index].generation);
}

Tween TweenManager::valueTween(Kind kind, const glm::vec4& from, const glm::vec4& to, float duration, Setter setter,
                               Handle<Object> link) {
    // Both ends are given here, so start() leaves this kind alone. An empty link has no
    // generation, and the steps then resolve nothing.
    const std::uint32_t index = allocate(kind, link.id(), duration);
    Hot& h = state(index);
    h.from = from;
    h.to = to;
    setters_[index] = std::move(setter);
    return Tween(this, index, slots_[index].generation);
}

Tween TweenManager::fadeTo(CanvasGroup& group, float alpha, float duration) {
    // Through setAlpha, which keeps the alpha in 0..1 whatever the ease overshoots.
    const std::uint32_t index = allocate(Kind::Fade, group.object().handleId(), duration);
    state(index).to = glm::vec4(alpha, 0.0f, 0.0f, 0.0f);
    return Tween(this, index, slots_[index].generation);
}

Tween TweenManager::floatTween(float& value, float to, float duration, HandleId target, HandleId checked,
                               HandleId owner) {
    // An owner with a generation selects FieldFloat, whose owner advance() looks up through
    // floatOwner(). A raw float relies on `checked` alone.
    const std::uint32_t index = allocate(owner.generation ? Kind::FieldFloat : Kind::Float, target, checked, duration);
    Hot& h = state(index);
    // Assign the whole vector before the copies below: the z and w lanes of `from` and `to` then
    // carry the address and the owner's id, and a later full assignment would wipe them out.
    h.to = glm::vec4(to, 0.0f, 0.0f, 0.0f);
    float* address = &value;
    std::memcpy(&h.from.z, &address, sizeof address);
    std::memcpy(&h.to.z, &owner, sizeof owner);
    return Tween(this, index, slots_[index].generation);
}

Tween TweenManager::to(float& value, float to, float duration, Handle<Object> link) {
    return floatTween(value, to, duration, link.id(), link.id(), {});
}

Tween TweenManager::to(Component& owner, float& field, float to, float duration) {
    // Named by the component, which the engine kills its tweens by; nothing to check per step.
    return floatTween(field, to, duration, owner.handleId(), {}, owner.handleId());
}

Tween TweenManager::moveTo(Transform& transform, const glm::vec3& position, float duration) {
    return transformTween(Kind::Move, transform, glm::vec4(position, 0.0f), duration);
}

Tween TweenManager::localMoveTo(Transform& transform, const glm::vec3& position, float duration) {
    return transformTween(Kind::LocalMove, transform, glm::vec4(position, 0.0f), duration);
}

Tween TweenManager::moveAxis(Transform& transform, int axis, float value, float duration, bool local) {
    Tween t = transformTween(local ? Kind::LocalMoveAxis : Kind::MoveAxis, transform, glm::vec4(value, 0, 0, 0), duration);
    // Must be set before the first step, because start() uses the axis to pick the component it
    // reads.
    state(t.index_).axis = static_cast<std::uint8_t>(axis);
    return t;
}

Tween TweenManager::rotateBy(Transform& transform, const glm::vec3& degrees, float duration, Space space) {
    // The amount stays in degrees, and each step scales it before building a quaternion. At half
    // progress 720 degrees is thus a turn of 360, where a quaternion made here would have lost the
    // full turns.
    return transformTween(space == Space::Self ? Kind::RotateSelf : Kind::RotateWorld, transform, glm::vec4(degrees, 0.0f),
                          duration);
}

Tween TweenManager::rotateTo(Transform& transform, const glm::quat& rotation, float duration) {
    return transformTween(Kind::RotateTo, transform, detail::toVec4(glm::normalize(rotation)), duration);
}

Tween TweenManager::rotateTo(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return rotateTo(transform, quatFromEuler(eulerDegrees), duration);
}

Tween TweenManager::scaleTo(Transform& transform, const glm::vec3& scale, float duration) {
    return transformTween(Kind::Scale, transform, glm::vec4(scale, 0.0f), duration);
}

Tween TweenManager::pathTo(Transform& transform, std::vector<glm::vec3> points, float duration, int /*resolution*/) {
    Tween t = transformTween(Kind::Path, transform, glm::vec4(0.0f), duration);
    // extra() also flags the slot, which is what makes release() clear the points when the slot is
    // freed.
    extra(t.index_).path = std::move(points);
    return t;
}

Tween TweenManager::localPathTo(Transform& transform, std::vector<glm::vec3> points, float duration, int /*resolution*/) {
    Tween t = transformTween(Kind::LocalPath, transform, glm::vec4(0.0f), duration);
    extra(t.index_).path = std::move(points);
    return t;
}

Tween TweenManager::jumpTo(Transform& transform, const glm::vec3& position, float height, int jumps, float duration) {
    Tween t = transformTween(Kind::Jump, transform, glm::vec4(position, 0.0f), duration);
    slots_[t.index_].height = height;
    // At least one hop, since zero would flatten the sine arc to a plain move.
    slots_[t.index_].jumps = std::max(1, jumps);
    return t;
}

// ---------------------------------------------------------------- starting

void TweenManager::start(Hot& s, Object* target) {
    if (s.kind == Kind::Float || s.kind == Kind::FieldFloat) {
        // Only from.x may be written here, as from.zw hold the address being read.
        s.from.x = *floatAddress(s);
        return;
    }
    if (!target) return;
    Transform& t = target->transform();
    switch (s.kind) {
        case Kind::Move:
        case Kind::Jump:
        case Kind::Path: s.from = glm::vec4(t.position(), 0.0f); break;
        case Kind::LocalMove:
        case Kind::LocalPath: s.from = glm::vec4(t.localPosition(), 0.0f); break;
        case Kind::MoveAxis: s.from.x = t.position()[s.axis]; break;
        case Kind::LocalMoveAxis: s.from.x = t.localPosition()[s.axis]; break;
        case Kind::RotateSelf: s.from = detail::toVec4(t.localRotation()); break;
        case Kind::RotateWorld: s.from = detail::toVec4(t.rotation()); break;
        case Kind::RotateTo:
            s.from = detail::toVec4(t.rotation());
            // A quaternion and its negative are the same rotation, but slerp between ends with a
            // negative dot product would take the long arc. Flipping `to` changes the path and not
            // the goal.
            if (glm::dot(s.from, s.to) < 0.0f) s.to = -s.to;  // the shortest way
            break;
        case Kind::Scale: s.from = glm::vec4(t.localScale(), 0.0f); break;
        case Kind::Fade:
            // Without a canvas group from.x keeps its value, and applyEased() finds no group to
            // write to either.
            if (const CanvasGroup* group = target->getComponent<CanvasGroup>()) s.from.x = group->alpha();
            break;
        case Kind::Value:
        case Kind::Float:
        case Kind::FieldFloat:
        case Kind::Sequence: break;
    }
}

// ---------------------------------------------------------------- paths

glm::vec3 detail::alongPath(const glm::vec3& start, const std::vector<glm::vec3>& points, float p) {
    if (points.empty()) return start;
    float total = 0.0f;
    glm::vec3 prev = start;
    for (const glm::vec3& q : points) {
        total += glm::length(q - prev);
        prev = q;
    }
    // All points coincide with the start, so there is no length to divide by.
    if (total <= 0.0f) return points.back();
    float distance = p * total;
    prev = start;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float length = glm::length(points[i] - prev);
        // The last segment also takes any overshoot of the ease.
        if (distance <= length || i + 1 == points.size()) {
            // A segment between equal points has no direction; returning its end avoids dividing
            // by zero.
            if (length <= 0.0f) return points[i];
            return prev + (points[i] - prev) * (distance / length);
        }
        distance -= length;
        prev = points[i];
    }
    return points.back();
}

}  // namespace engine
