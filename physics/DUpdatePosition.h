#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

// Drags another object along: each frame `Target` is put on this object
// (plus the offset it had at creation, with `UseOffset`).
class DUpdatePosition : public engine::Component {
public:
    engine::Handle<engine::Object> Target;
    bool UseOffset = false;

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    glm::vec3 _offset{0.0f};
};
