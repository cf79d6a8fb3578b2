#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

// Shows `Stopped` while the path puzzle's time speed is below 1, else `Active`.
class ColorByTimeSpeed : public engine::Component {
public:
    std::shared_ptr<engine::Material> Active;
    std::shared_ptr<engine::Material> Stopped;

protected:
    void onCreate() override;
    void onLateUpdate() override;

private:
    engine::Handle<engine::Renderer> _renderer;
};
