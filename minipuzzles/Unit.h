#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/MathUtil.h"

namespace engine {
class Renderer;
}  // namespace engine

// The small coloured piece that flies from a source tower to its target.
class Unit : public engine::Component {
public:
    void SetColor(const engine::Color& color);

protected:
    void onCreate() override;

private:
    engine::Handle<engine::Renderer> _renderer;
};
