/*
 * Sets the slab's fixed local position and scale again on each late update.
 */
#include "pathpuzzle/CubeBorder.h"

#include "engine/scene/Transform.h"

void CubeBorder::onLateUpdate() {
    transform().setLocalPosition({0.0f, 0.475f, 0.0f});
    transform().setLocalScale({1.03f, 0.04f, 1.03f});
}
