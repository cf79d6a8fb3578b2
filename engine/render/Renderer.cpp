/*
 * Hands out the shared material, or a private copy made on demand.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) { shared_ = std::move(material); }

Material& Renderer::material() {
    // Setting another shared material leaves own_ stale, so the next call copies again.
    if (!own_ || own_ != shared_) {
        own_ = shared_ ? shared_->clone() : std::make_shared<Material>();
        shared_ = own_;
    }
    return *own_;
}

std::vector<Renderer*> Renderer::collect(const Object& root) { return root.getComponentsInChildren<Renderer>(); }

}  // namespace engine
