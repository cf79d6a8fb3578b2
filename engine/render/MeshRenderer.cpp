/*
 * Creates an object, places it relative to its parent and attaches a renderer set up with mesh and
 * material.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

MeshRenderer& MeshRenderer::create(Scene& scene, Object* parent, const std::string& name, MeshKind mesh,
                                   glm::vec3 position, glm::vec3 scale, std::shared_ptr<Material> material) {
    Object& o = scene.createObject(name, parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(scale);
    auto& r = o.addComponent<MeshRenderer>();
    r.setMesh(mesh);
    // A null material is accepted: Renderer::material() makes a default one when first called.
    r.setSharedMaterial(std::move(material));
    return r;
}

}  // namespace engine
