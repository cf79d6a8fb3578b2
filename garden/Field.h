#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "garden/Crop.h"

namespace engine {
class Collider;
class Material;
class Renderer;
}  // namespace engine

class HandBomb;

// One cell of the garden. It holds at most one crop, swells while a crop of
// the dragged pair hovers over it, and runs the animations with which its
// crop settles in, grows and pops. Its collider is on exactly while it is
// free, so the board's downward rays find free fields only, and it covers
// exactly the field's cell at every scale: a swollen field never takes the
// ray meant for its neighbour.
class Field : public engine::Component {
public:
    int Row = 0;
    int Column = 0;
    float Cell = 1.25f;  // the width of the field's cell in the world: the board's spacing

    ::Crop* Crop() const { return _crop.get(); }
    // No crop, or a crop still playing its pop (count below 1).
    bool Empty() const;

    void SetUnder(bool under);
    // The landing light of the dragged pair: a brighter tile and an outline.
    void SetLit(bool lit);
    bool IsLit() const { return _lit; }
    void SetCrop(::Crop* crop, bool fast);
    void SetBomb(HandBomb* bomb);
    void BuffCrop(float delay, bool full);
    void PopCrop(float delay, bool full);

    bool IsUnder() const { return _under; }
    // The popping crop's scale at `u` (0..1) of its pop: swell, squat, leap.
    static glm::vec3 PopScale(float u);

protected:
    void onCreate() override;
    void onLateUpdate() override;

private:
    void EndBuff();
    void EndPop();
    void SetColliderEnabled(bool enabled);
    void FitCollider();

    bool _under = false;
    bool _lit = false;
    float _fittedScale = 0.0f;
    engine::Handle<engine::Collider> _collider;
    engine::Handle<engine::Renderer> _renderer;
    engine::Handle<engine::Renderer> _tile;    // the drawn tile, lit under a landing pair
    engine::Handle<engine::Object> _outline;   // shown round a lit tile
    std::shared_ptr<engine::Material> _soil;   // the tile's own material
    engine::Handle<::Crop> _crop;
};
