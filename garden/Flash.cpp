/*
 * Draws a short-lived disc that widens, fades and then destroys its own object. Spawn builds the
 * object and fills in the fields; onLateUpdate does the rest from the flash's age. Each flash has
 * a material of its own, because the fade writes its colour and a shared one would fade other
 * flashes too.
 */
#include "garden/Flash.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

Flash& Flash::Spawn(const glm::vec3& position, const engine::Color& tint, float size, float seconds) {
    engine::Object& o = engine::Engine::current().scene().createObject("Flash");
    o.setLayer(engine::Layers::IgnoreRaycast);
    o.transform().setPosition(position);
    o.transform().setLocalScale(glm::vec3(0.0f));
    auto& renderer = o.addComponent<engine::MeshRenderer>();
    renderer.setMesh(engine::MeshKind::Custom);
    renderer.setShapeId("Disc");
    auto material = std::make_shared<engine::Material>("Flash", tint);
    material->setInt("unlit", 1);
    renderer.setSharedMaterial(material);
    auto& flash = o.addComponent<Flash>();
    flash.Size = size;
    flash.Seconds = std::max(0.01f, seconds);
    flash.Tint = tint;
    return flash;
}

void Flash::onLateUpdate() {
    _age += engine::Engine::current().time().deltaTime;
    const float u = std::clamp(_age / Seconds, 0.0f, 1.0f);
    // Eases out: halfway through (u = 0.5) grow is 0.75, the scale about 0.84 of Size and the
    // alpha a quarter of the tint's.
    const float grow = 1.0f - (1.0f - u) * (1.0f - u);
    transform().setLocalScale(glm::vec3(Size * (0.35f + 0.65f * grow)));
    if (const engine::Camera* camera = engine::Camera::main()) {
        transform().setRotation(camera->transform().rotation() *
                                glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    }
    if (auto* renderer = getComponent<engine::MeshRenderer>(); renderer && renderer->sharedMaterial()) {
        engine::Color c = Tint;
        c.a *= (1.0f - u) * (1.0f - u);
        renderer->sharedMaterial()->setColor(c);
    }
    if (u >= 1.0f) object().destroy();
}
