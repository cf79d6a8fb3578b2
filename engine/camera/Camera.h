#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/EnabledSet.h"
#include "engine/scene/Object.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Screen.h"

namespace engine {

// A perspective camera. Its object's transform gives the eye position and
// rotation: it looks along the object's +z, with +y up and +x to the right.
//
// Screen points are in pixels with the origin at the TOP-LEFT corner and y
// growing DOWN. The matrices for the renderer follow OpenGL: view space looks
// down -z (the camera's +z is negated), clip depth runs -1..1.
class Camera : public Component {
public:
    ~Camera() override;

    // The active, enabled camera whose object is tagged "MainCamera" (the
    // loaded scene first, then the persistent one; of several, the earliest
    // made), or nullptr.
    static Camera* main();
    std::uint64_t madeSerial() const { return made_; }

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void setFieldOfView(float degrees);
    float nearClip() const { return near_; }
    float farClip() const { return far_; }
    void setClipPlanes(float nearClip, float farClip);
    // The layers this camera draws: an object whose layer bit is not in the
    // mask is left out of the frame (its children go by their own layers).
    LayerMask cullingMask() const { return cullingMask_; }
    void setCullingMask(LayerMask mask) { cullingMask_ = mask; }
    bool draws(int layer) const { return (cullingMask_ & layerBit(layer)) != 0; }

    // Pixel position of a world point: x, y on screen, z the distance in front
    // of the camera along its forward axis (negative behind it).
    glm::vec3 worldToScreen(const glm::vec3& world, glm::vec2 screenSize = Screen::size()) const;
    // Where the world point shows on the screen now, in reference pixels (see Screen).
    glm::vec2 worldToReferencePixels(const glm::vec3& world) const;
    // The ray from the near plane through a pixel, direction normalised.
    Ray screenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize = Screen::size()) const;

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    glm::mat4 projectionMatrix(glm::vec2 screenSize) const { return projectionMatrix(screenSize.x / screenSize.y); }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    const std::uint64_t made_ = nextMadeSerial();
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    LayerMask cullingMask_ = kAllLayers;
};

}  // namespace engine
