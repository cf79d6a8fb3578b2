#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/render/Material.h"
#include "engine/scene/MathUtil.h"

namespace engine {

class Canvas;

// Base of the drawn interface elements (Text, Image): a colour and an
// optional render material. No material means the renderer's default
// interface material; a world-space overlay swaps in copies with another
// depth test.
class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }

    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // What it draws with: its own material, or the default interface material
    // that every graphic without one shares.
    const std::shared_ptr<Material>& materialForRendering() const { return material_ ? material_ : defaultMaterial(); }
    static const std::shared_ptr<Material>& defaultMaterial();

    // The colour to draw with: the own colour with its alpha multiplied by
    // every canvas group above.
    Color drawColor() const;
    // The nearest canvas above, or nullptr.
    Canvas* canvas() const;

protected:
    Graphic() = default;

private:
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<Material> material_;
};

}  // namespace engine
