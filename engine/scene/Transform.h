#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/MathUtil.h"

namespace engine {

class Object;

enum class Space {
    Self,   // about / along the object's own axes
    World,  // about / along the world axes
};

// Placement of a scene object: local position, rotation and scale relative to
// its parent, the parent link and the ordered children. World values are
// derived and cached; changing a transform marks its subtree for recompute.
class Transform {
public:
    explicit Transform(Object& owner) : object_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return object_; }

    // Local placement.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        changed();
    }
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    // World placement.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    // The world scale, ignoring any skew from rotated, non-uniformly scaled parents.
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p) {
        if (parent_) setPositionUnderParent(p);
        else setLocalPosition(p);
    }
    void setRotation(const glm::quat& q);
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const { return rotation() * kForward; }
    glm::vec3 up() const { return rotation() * kUp; }
    glm::vec3 right() const { return rotation() * kRight; }

    // Turns by Euler angles (degrees) about the own or the world axes.
    void rotate(const glm::vec3& degrees, Space space = Space::Self);
    void translate(const glm::vec3& offset, Space space = Space::Self);
    // Turns so that forward points at `target`, with `worldUp` as up.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = kUp);

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }

    // Hierarchy. With keepWorld the object stays where it is on screen;
    // otherwise its local values are kept and it moves with the new parent.
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool keepWorld = true);
    Transform* root();
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // The direct child whose object has this name, or nullptr.
    Transform* findChild(std::string_view name) const;
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    bool isChildOf(const Transform& ancestor) const;

    // Bumped whenever the world placement of this transform changes, so that
    // followers (physics colliders) can tell cheaply whether to re-sync.
    std::uint64_t version() const { return version_; }

private:
    friend class Object;
    friend class Scene;
    void markDirty();
    // markDirty, inline for the common case of a transform without children
    // (tweens move thousands of them per frame).
    void changed() {
        ++version_;
        dirty_ = true;
        if (!children_.empty()) markChildrenDirty();
    }
    void markChildrenDirty();
    void setPositionUnderParent(const glm::vec3& p);
    void detachFromParent();

    // What a position change touches comes first, so it is one cache line.
    Object& object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    mutable bool dirty_ = true;
    std::uint64_t version_ = 0;

    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
