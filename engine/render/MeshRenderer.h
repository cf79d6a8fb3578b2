#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/render/Renderer.h"

namespace engine {

class Material;
class Object;
class Scene;

// The procedural meshes a renderer can draw; all are unit sized (1 across,
// centred on the object) before the object's scale.
enum class MeshKind {
    Box,
    RoundedBox,
    Sphere,
    Cylinder,  // axis along y
    Plane,     // flat in x-z, facing +y
    Custom,    // a game-specific view named by shapeId
};

// Draws one mesh with its material at its object's transform.
class MeshRenderer : public Renderer {
public:
    // A new object under `parent` (a root when null) at a local position and
    // scale, drawing `mesh` with a shared material: how scenes build by code.
    static MeshRenderer& create(Scene& scene, Object* parent, const std::string& name, MeshKind mesh,
                                glm::vec3 position, glm::vec3 scale, std::shared_ptr<Material> material);

    MeshKind mesh() const { return mesh_; }
    void setMesh(MeshKind mesh) { mesh_ = mesh; }
    // Names a game-specific view ("crop", "bomb"...) for the renderer to build;
    // also a hint for the built-in kinds. Empty by default.
    const std::string& shapeId() const { return shapeId_; }
    void setShapeId(std::string id) { shapeId_ = std::move(id); }

private:
    MeshKind mesh_ = MeshKind::Box;
    std::string shapeId_;
};

}  // namespace engine
