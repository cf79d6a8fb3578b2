/*
 * Local position, rotation and scale are the stored truth, and world values are worked out from
 * them on demand. A placement change marks the transform and its descendants dirty; the next world
 * read rebuilds the matrix and rotation together, refreshing dirty ancestors first. World setters
 * convert their input into the parent's space and then go through the local setters.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/scene/Object.h"

namespace engine {

void Transform::markDirty() {
    // Bumped even when already dirty, so a follower comparing versions notices changes made
    // between two world reads.
    ++version_;
    dirty_ = true;
    markChildrenDirty();
}

void Transform::markChildrenDirty() {
    for (Transform* child : children_) child->markDirty();
}

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: unrotated, with scale 2 and
        // position x = 5, the local point x = 1 lands at x = 7.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        if (parent_) {
            world_ = parent_->localToWorld() * local;
            // Kept as a quaternion because the matrix mixes in scale; normalizing stops rounding
            // errors from growing down a deep hierarchy.
            worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
    // Called for its side effect: it refreshes worldRotation_ when dirty.
    localToWorld();
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markDirty();
}

// Needs a parent; setPosition checks for one before calling.
void Transform::setPositionUnderParent(const glm::vec3& p) { setLocalPosition(parent_->inverseTransformPoint(p)); }

void Transform::setRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left to recover
    // the local part.
    if (parent_) setLocalRotation(glm::inverse(parent_->rotation()) * q);
    else setLocalRotation(q);
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::rotate(const glm::vec3& degrees, Space space) {
    const glm::quat turn = quatFromEuler(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (space == Space::Self) setLocalRotation(localRotation_ * turn);
    else setRotation(turn * rotation());
}

void Transform::translate(const glm::vec3& offset, Space space) {
    // transformDirection rotates but does not scale, so the offset is in world units in both
    // spaces.
    setPosition(position() + (space == Space::Self ? transformDirection(offset) : offset));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target this close gives no usable direction, so the rotation stays as it was.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(lookRotation(dir, worldUp));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::detachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->isChildOf(*this))) return;  // would make a cycle

    // These come through the old parent chain, so they must be read before the link changes.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    const bool wasActive = object_.activeInHierarchy();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    markDirty();

    if (keepWorld) {
        if (parent_) {
            localPosition_ = parent_->inverseTransformPoint(worldPosition);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRotation);
            const glm::vec3 parentScale = parent_->lossyScale();
            // Divides out the new parent's scale per axis: world 6 under parent 2 gives local 3. A
            // zero parent axis gives 0 instead of a division by zero.
            localScale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f};
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
        // The local fields were written directly, without the setters that mark the subtree.
        markDirty();
    }
    object_.onParentChanged(wasActive);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::findChild(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->object().name() == name) return child;
    }
    return nullptr;
}

std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return std::size_t(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the removal, so the index counts the remaining siblings: in [A, B, C], moving
    // A to 2 or beyond gives [B, C, A].
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + std::ptrdiff_t(index), this);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // Starts at the parent, so a transform is not its own child; setParent tests that case
    // separately.
    for (const Transform* p = parent_; p; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

}  // namespace engine
