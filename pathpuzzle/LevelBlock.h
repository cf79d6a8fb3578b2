#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"
#include "pathpuzzle/LevelCube.h"

namespace engine {
class Collider;
class Material;
class Object;
class Selectable;
struct Finger;
}  // namespace engine

class LBConnector;

// A block the player swaps: tap selection, a rest position it returns to,
// a hover while picked, its line colouring and its end-of-level animation.
class LevelBlock : public LevelCube {
public:
    int Group = 0;
    // The base visual; also the identity of the hover tween.
    engine::Handle<engine::Object> Base;
    // 1: part of a closed, fully connected network; 0: not; -1: during a check.
    int Status = 0;

    const glm::vec3& StartPosition() const { return _startPosition; }
    // The connectors on this object and its active descendants, in hierarchy order.
    const std::vector<LBConnector*>& Connectors() const { return _connectors; }
    engine::Selectable* Selectable() const;

    void OnSelect(const engine::Finger& finger);
    void OnDeselect();
    // Stops the hover and heads back to the rest position.
    void Deselect();
    void SavePosition();
    void SetBlockActive(bool active);
    void SetConnectorsMaterial(const std::shared_ptr<engine::Material>& mat0,
                               const std::shared_ptr<engine::Material>& mat1);
    void DoEndGame(bool hideConn, bool hideBase);

protected:
    void onCreate() override;

private:
    // The picked block's rim glows until it is set down.
    void SetGlow(bool on);
    std::shared_ptr<engine::Material> _rim;  // the border's own material while it does not glow
    void SinkBase(engine::Object& base);

    engine::Handle<engine::Collider> _collider;
    engine::Handle<engine::Selectable> _selectable;
    glm::vec3 _startPosition{0.0f};
    // The block's own descendants, collected once: they live as long as it does.
    std::vector<LBConnector*> _connectors;
    engine::Subscription _onSelect;
    engine::Subscription _onDeselect;
};
