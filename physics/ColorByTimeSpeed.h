#pragma once

#include <functional>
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

    // Where the time speed is read. FIXME: read GameWorld::Speed once the
    // path puzzle's GameWorld lands; until then this answers 1 unless set.
    static std::function<float()> TimeSpeed;

protected:
    void onCreate() override;
    void onLateUpdate() override;

private:
    engine::Handle<engine::Renderer> _renderer;
};
