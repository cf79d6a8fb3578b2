#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class DragTranslate;
class Selectable;
struct Finger;
}  // namespace engine

class Field;
class Garden;

// The bomb on offer from the fifth day on: dragged onto a free field it pops
// every crop of the 3 x 3 block around it. While it is dragged the 3 x 3 block it would clear lights up on the board;
// dropped over a crop it shakes, shows a hint and flies back.
class HandBomb : public engine::Component {
public:
    static constexpr const char* kRefusedHint = "Drop the bomb on an empty field";
    static constexpr float kShakeSeconds = 0.35f;

    engine::Handle<engine::Object> FX;  // set in the scene: shown while the bomb is held

    void OnSelect(const engine::Finger& finger);
    void OnDeselect();
    // The board has finished with a placement of this bomb.
    void ReleaseHandled() { _busy = false; }

    bool IsHeld() const;
    const glm::vec3& StartPosition() const { return _startPosition; }

protected:
    void onCreate() override;
    void onStart() override;
    void onLateUpdate() override;

private:
    void FlyBack(bool sound);
    void ShowZone(Field* center);
    void BuildZone(Garden& garden);

    std::vector<engine::Handle<engine::Object>> _zone;
    engine::Handle<engine::Selectable> _selectable;
    bool _busy = false;
    glm::vec3 _startPosition{0.0f};
    engine::Handle<engine::DragTranslate> _dragTranslate;

    engine::Subscription _onSelect;
    engine::Subscription _onDeselect;
};
