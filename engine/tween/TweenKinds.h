#pragma once

// The kinds of tween: what each one reads from its target when it starts and
// how each step puts the eased value there (a transform, a canvas group, a
// setter, a float in place). It stands apart from the manager's timing,
// looping and bookkeeping, which are the same for every kind: a new kind
// changes this unit and the maker it needs, nothing else.
//
// Only the tween sources include this header. apply and applyEased are
// defined here, inline, rather than in TweenKinds.cpp: the manager's step
// loop and the sequences call them for every tween on every step, and the
// compiler can inline them only where it sees their bodies (apply, the yoyo
// flip and the ease, always is).

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Handle.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace detail {

inline constexpr float kPi = 3.14159265358979f;

// Rotations are kept as vec4 lanes x, y, z, w.
inline glm::vec4 toVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toQuat(const glm::vec4& v) { return {v.w, v.x, v.y, v.z}; }

inline Object* resolveObject(HandleId id) { return static_cast<Object*>(Registry::resolve(id)); }

// Point at eased progress `p` along the polyline start, points... Out of
// line: only path tweens call it, and measuring the segments costs far more
// than the call.
glm::vec3 alongPath(const glm::vec3& start, const std::vector<glm::vec3>& points, float p);

}  // namespace detail

// The eased value put where it goes; `fraction` is the loop's linear progress
// (after a yoyo flip), `p` its eased form.
inline void TweenManager::applyEased(Hot& s, Object* target, float fraction, float p) {
    switch (s.kind) {
        case Kind::Value: {
            Setter& setter = setters_[s.slot];
            if (setter) setter(s.from + (s.to - s.from) * p);
            return;
        }
        case Kind::Float:
        case Kind::FieldFloat:
            // advance() has checked the owner.
            *floatAddress(s) = s.from.x + (s.to.x - s.from.x) * p;
            return;
        case Kind::Move: {
            if (!target) return;
            const glm::vec3 from(s.from);
            target->transform().setPosition(from + (glm::vec3(s.to) - from) * p);
            return;
        }
        case Kind::LocalMove: {
            if (!target) return;
            const glm::vec3 from(s.from);
            target->transform().setLocalPosition(from + (glm::vec3(s.to) - from) * p);
            return;
        }
        default: break;
    }
    if (!target) return;
    if (s.kind == Kind::Fade) {
        if (CanvasGroup* group = target->getComponent<CanvasGroup>()) group->setAlpha(s.from.x + (s.to.x - s.from.x) * p);
        return;
    }
    Transform& t = target->transform();
    const glm::vec3 from(s.from);
    const glm::vec3 to(s.to);
    switch (s.kind) {
        case Kind::MoveAxis: {
            glm::vec3 pos = t.position();
            pos[s.axis] = s.from.x + (s.to.x - s.from.x) * p;
            t.setPosition(pos);
            break;
        }
        case Kind::LocalMoveAxis: {
            glm::vec3 pos = t.localPosition();
            pos[s.axis] = s.from.x + (s.to.x - s.from.x) * p;
            t.setLocalPosition(pos);
            break;
        }
        case Kind::RotateSelf: t.setLocalRotation(glm::normalize(detail::toQuat(s.from) * quatFromEuler(to * p))); break;
        case Kind::RotateWorld: t.setRotation(glm::normalize(quatFromEuler(to * p) * detail::toQuat(s.from))); break;
        case Kind::RotateTo: t.setRotation(glm::normalize(glm::slerp(detail::toQuat(s.from), detail::toQuat(s.to), p))); break;
        case Kind::Scale: t.setLocalScale(from + (to - from) * p); break;
        case Kind::Path: t.setPosition(detail::alongPath(from, extras_[s.slot].path, p)); break;
        case Kind::LocalPath: t.setLocalPosition(detail::alongPath(from, extras_[s.slot].path, p)); break;
        case Kind::Jump: {
            const Slot& c = slots_[s.slot];
            glm::vec3 pos = from + (to - from) * p;
            pos.y += c.height * std::abs(std::sin(detail::kPi * static_cast<float>(c.jumps) * fraction));
            t.setPosition(pos);
            break;
        }
        case Kind::Value:
        case Kind::Move:
        case Kind::LocalMove:
        case Kind::Fade:
        case Kind::Float:
        case Kind::FieldFloat:
        case Kind::Sequence: break;
    }
}

inline void TweenManager::apply(Hot& s, Object* target, int loop, float fraction) {
    if (s.loopType == LoopType::Yoyo && (loop & 1)) fraction = 1.0f - fraction;
    applyEased(s, target, fraction, evaluate(s.ease, fraction));
}


}  // namespace engine
