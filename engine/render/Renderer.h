#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/render/Material.h"

namespace engine {

// Base of everything drawn in the 3D scene with a material. It is drawn while
// it is active and enabled (the component's enabled switch is the renderer's).
class Renderer : public Component {
public:
    // The material shared with every renderer that holds the same one.
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: on first use a copy of the shared one
    // (or a fresh default) is made and becomes the shared material, so
    // changes to it touch this renderer only.
    Material& material();
    bool hasOwnMaterial() const { return own_ && own_ == shared_; }

    // The renderers (enabled or not) on `root` and its active descendants,
    // depth first; none when `root` itself is inactive.
    static std::vector<Renderer*> collect(const Object& root);

protected:
    Renderer() = default;

private:
    std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> own_;
};

}  // namespace engine
