/*
 * Each late update, copies the pose and field of view of the live virtual camera onto this object,
 * looking in the current scene first and the persistent scene second.
 */
#include "engine/CameraBrain.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/VirtualCamera.h"

namespace engine {

VirtualCamera* CameraBrain::activeCamera() const { return active_.get(); }

void CameraBrain::onLateUpdate() {
    Engine& engine = Engine::current();
    VirtualCamera* live = VirtualCamera::live(engine.scene());
    if (!live) live = VirtualCamera::live(engine.persistentScene());
    // Stored before the early return, so a frame without a live camera replaces the previous one.
    active_ = Handle<VirtualCamera>(live);
    if (!live) return;
    // The brain's late update may run before the virtual camera's own.
    live->updateState();
    transform().setPositionAndRotation(live->transform().position(), live->transform().rotation());
    if (Camera* camera = getComponent<Camera>()) camera->setFieldOfView(live->fieldOfView());
}

}  // namespace engine
