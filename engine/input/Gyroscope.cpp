/*
 * Stores the latest sensor reading in one shared object and hands out neutral values unless it is
 * enabled and has had a reading.
 */
#include "engine/input/Gyroscope.h"

#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"

namespace engine {

Gyroscope& Gyroscope::instance() {
    static Gyroscope gyroscope;
    return gyroscope;
}

glm::vec3 Gyroscope::rotationRateUnbiased() const { return enabled_ && hasDevice_ ? rate_ : glm::vec3(0.0f); }

glm::quat Gyroscope::attitude() const {
    return enabled_ && hasDevice_ ? attitude_ : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void Gyroscope::setReading(const glm::vec3& rotationRate, const glm::quat& attitude) {
    if (!isFinite(rotationRate) || !isFinite(attitude)) {
        logWarning("Gyroscope::setReading: dropped a non-finite reading");
        return;
    }
    hasDevice_ = true;
    // Stored even while switched off, so enabling shows the latest reading at once.
    rate_ = rotationRate;
    attitude_ = attitude;
}

void Gyroscope::reset() { *this = Gyroscope(); }

}  // namespace engine
