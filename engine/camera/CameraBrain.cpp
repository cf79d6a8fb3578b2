/*
 * Picks one virtual camera each late update, the loaded scene's before the persistent scene's,
 * advances its smoothing, then copies its placement and field of view onto this object.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

VirtualCamera* CameraBrain::activeCamera() const { return active_.get(); }

void CameraBrain::onLateUpdate() {
    Engine& engine = Engine::current();
    VirtualCamera* live = VirtualCamera::live(engine.scene());
    if (!live) live = VirtualCamera::live(engine.persistentScene());
    active_ = Handle<VirtualCamera>(live);
    // With no live virtual camera, the real one keeps its last placement and view.
    if (!live) return;
    // The brain's late update may run before the virtual camera's own.
    live->updateState();
    transform().setPositionAndRotation(live->transform().position(), live->transform().rotation());
    if (Camera* camera = getComponent<Camera>()) camera->setFieldOfView(live->fieldOfView());
}

}  // namespace engine
