#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The device gyroscope. A front-end with a sensor reports readings; without a
// device (or while switched off) the rotation rate reads zero and the
// attitude reads identity, so game code never has to check for one.
class Gyroscope {
public:
    static Gyroscope& instance();

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool hasDevice() const { return hasDevice_; }

    // Radians per second about the device's x, y and z axes, bias removed.
    glm::vec3 rotationRateUnbiased() const;
    // The device's orientation in the sensor's own handedness (x, y, z, w).
    glm::quat attitude() const;

    // Front-end (or test) side: a device exists and this is its latest reading.
    void setReading(const glm::vec3& rotationRate, const glm::quat& attitude);
    // No device, switched off, zero readings.
    void reset();

private:
    bool enabled_ = false;
    bool hasDevice_ = false;
    glm::vec3 rate_{0.0f};
    glm::quat attitude_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
