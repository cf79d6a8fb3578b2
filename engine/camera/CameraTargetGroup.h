#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// The objects a virtual camera frames. The first member's radius sets how
// much of the scene the camera shows (see VirtualCamera).
class CameraTargetGroup : public Component {
public:
    struct Member {
        Handle<Object> target;
        float weight = 1.0f;  // share in the centre; 0 leaves the member out
        float radius = 1.0f;  // world units around the target to keep in view
    };

    std::vector<Member>& members() { return members_; }
    const std::vector<Member>& members() const { return members_; }
    bool isEmpty() const { return members_.empty(); }
    void addMember(Object& target, float weight = 1.0f, float radius = 1.0f);
    // Index of the member whose target is `target`, or -1.
    int findMember(const Object& target) const;

    // Weighted centre of the live members with a positive weight; the group's
    // own position when there are none.
    glm::vec3 center() const;
    // Box around the live members' spheres; empty at the centre when there are none.
    Bounds bounds() const;

private:
    std::vector<Member> members_;
};

}  // namespace engine
