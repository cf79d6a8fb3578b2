#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class AudioSource;
class Selectable;
struct Finger;
}  // namespace engine

class Crop;
class Field;
class HandDrag;
class HandNext;

// The player's crop pair: dragged onto the board with one finger, turned by a
// tap, flown back when let go elsewhere. Its first touch starts the level.
class Hand : public engine::Component {
public:
    engine::Handle<engine::Object> Bottom;      // set in the scene: turned by a tap, carries the hand
    engine::Handle<HandNext> Next;              // set in the scene: the next-pair preview
    engine::Handle<engine::Object> Bomb;        // set in the scene: the bomb on offer
    engine::Handle<engine::Object> BombUnlock;  // set in the scene: the "bombs still locked" sign
    engine::Handle<Crop> L;
    engine::Handle<Crop> R;
    engine::Handle<Field> Left;                 // set in the scene: markers under the dragged pair
    engine::Handle<Field> Right;
    engine::Handle<engine::Object> ALeft;       // set in the scene: side pieces moved when the pair turns
    engine::Handle<engine::Object> ARight;

    void OnSelect(const engine::Finger& finger);
    void OnDeselect();
    void OnFinishCheck();
    void OnGameEnd();
    void BackLF();

    // Read-outs for the automation snapshot.
    bool IsBusy() const { return _busy; }
    bool IsSelected() const { return _selected; }
    int ColorA() const { return _colorA; }
    int ColorB() const { return _colorB; }
    int ColorC() const { return _colorC; }
    int ColorD() const { return _colorD; }
    const glm::vec3& StartPosition() const { return _startPosition; }

protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onLateUpdate() override;
    void onDisable() override;

private:
    Crop* MakeCrop(int color, float x);
    void SetMarkers(bool active);
    void DropShadows();
    void ShakeNo();
    bool FarFromRest() const;

    engine::Handle<engine::Selectable> _selectable;
    engine::Handle<HandDrag> _drag;
    engine::Handle<engine::AudioSource> _audio;
    glm::vec3 _startPosition{0.0f};
    int _colorA = 0;
    int _colorB = 0;
    int _colorC = 0;
    int _colorD = 0;
    bool _selected = false;
    bool _busy = false;

    engine::Subscription _onSelect;
    engine::Subscription _onDeselect;
    engine::Subscription _onFinishCheck;
    engine::Subscription _onGameEnd;
};
