#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/CameraTargetGroup.h"
#include "engine/scene/Component.h"
#include "engine/scene/EnabledSet.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Screen.h"

namespace engine {

class CameraFollow;
class Scene;

// A camera placement that a CameraBrain copies onto the real camera. It
// frames a CameraTargetGroup: it looks at the group's centre from
//     centre + normalize(followOffset) * distance,
// where distance = radius / sin(halfFov) is the distance at which a sphere of
// the first member's radius (through the framing curve, when one is set) just
// fits the half field of view (the vertical one, or the narrower of vertical
// and horizontal with FramingFit::Narrower).
// So the follow offset (CameraFollow on the same object) sets the viewing
// direction and the first member's radius sets the zoom. An empty group, or
// no group, places the camera at centre + offset as given; without a
// CameraFollow the camera keeps its position and only turns to the centre.
//
// Moves are smoothed by exponential damping: each frame the placement covers
// the fraction 1 - exp(-dt / damping) of the way to where it should be.
// Damping 0 snaps. The first update after enabling always snaps.
//
// The result is written to this object's transform in the late update.
class VirtualCamera : public Component {
public:
    enum class FramingFit {
        Vertical,  // the sphere fits the vertical field of view
        Narrower,  // the sphere fits both (portrait screens are narrower than tall)
    };

    // The live camera: the highest priority among the active, enabled ones
    // (the earliest made on a tie), or nullptr.
    static VirtualCamera* live(Scene& scene);
    std::uint64_t madeSerial() const { return made_; }
    ~VirtualCamera() override;

    int priority() const { return priority_; }
    void setPriority(int priority) { priority_ = priority; }
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees);
    float damping() const { return damping_; }
    void setDamping(float seconds);
    FramingFit framingFit() const { return fit_; }
    void setFramingFit(FramingFit fit) { fit_ = fit; }
    // Width over height used with FramingFit::Narrower.
    float aspect() const { return aspect_; }
    void setAspect(float aspect);

    CameraTargetGroup* targetGroup() const { return group_.get(); }
    void setTargetGroup(CameraTargetGroup* group) { group_ = Handle<CameraTargetGroup>(group); }
    // The CameraFollow on this object, or nullptr.
    CameraFollow* follow() const;

    // How much a member radius frames: points (radius, framed radius), linear
    // between them and level beyond the ends. Empty (the default) frames the
    // radius itself. It sets how strongly a change of radius zooms the view.
    void setFramingCurve(std::vector<glm::vec2> points);
    float framedRadius(float radius) const;
    // Where on screen the group's centre appears, in normalised device units
    // (x right, y up, -1..1; (0, 0) is the middle): the camera slides along its
    // own right and up axes, keeping its direction, so the framed target sits
    // off centre (a board above a hand area, below a band of counters).
    glm::vec2 screenOffset() const { return screenOffset_; }
    void setScreenOffset(glm::vec2 offset) { screenOffset_ = offset; }
    // The distance at which a sphere of `radius` (through the framing curve)
    // fits this camera's view.
    float framingDistance(float radius) const;
    // Where the camera should be and what it should look at, without smoothing.
    glm::vec3 desiredPosition() const;
    glm::vec3 desiredLookPoint() const;

    // Advances the smoothing by this frame's time, once per frame however
    // often it is called (the brain calls it before copying).
    void updateState();
    // Jumps to the desired placement now.
    void snap();

protected:
    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override { updateState(); }

private:
    void apply();
    // The placement before the screen offset, or none without a follow and a group.
    std::optional<glm::vec3> framedPosition() const;
    // The slide that puts the centre at screenOffset(), for a camera at
    // `toCamera` from the centre.
    glm::vec3 offsetShift(const glm::vec3& toCamera) const;

    const std::uint64_t made_ = nextMadeSerial();
    int priority_ = 10;
    float fieldOfView_ = 40.0f;
    float damping_ = 0.25f;
    FramingFit fit_ = FramingFit::Vertical;
    std::vector<glm::vec2> framingCurve_;  // sorted by radius
    float aspect_ = kReferenceScreen.x / kReferenceScreen.y;
    glm::vec2 screenOffset_{0.0f};
    Handle<CameraTargetGroup> group_;

    glm::vec3 position_{0.0f};
    glm::vec3 lookPoint_{0.0f};
    bool needsSnap_ = true;
    std::uint64_t lastFrame_ = ~std::uint64_t(0);
};

}  // namespace engine
