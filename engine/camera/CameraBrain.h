#pragma once

#include "engine/scene/Component.h"

namespace engine {

class VirtualCamera;

// Sits on the real camera and, every late update, copies the live virtual
// camera's position, rotation and field of view onto it.
class CameraBrain : public Component {
public:
    // The virtual camera copied last frame, or nullptr.
    VirtualCamera* activeCamera() const;

protected:
    void onLateUpdate() override;

private:
    Handle<VirtualCamera> active_;
};

}  // namespace engine
