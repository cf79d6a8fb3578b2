#include "garden/HandBomb.h"

#include "core/GameSound.h"
#include "engine/input/DragTranslate.h"
#include "engine/scene/Engine.h"
#include "engine/input/Selectable.h"
#include "engine/tween/TweenManager.h"
#include "garden/Field.h"
#include "garden/Garden.h"

void HandBomb::onCreate() {
    auto& selectable = object().addComponent<engine::Selectable>();
    selectable.deselectOnUp = true;
    _onSelect = selectable.selected.subscribe([this](const engine::Finger& f) { OnSelect(f); });
    _onDeselect = selectable.deselected.subscribe([this] { OnDeselect(); });
    _selectable = &selectable;
    _dragTranslate = &object().addComponent<engine::DragTranslate>();
    if (engine::Object* fx = FX.get()) fx->setActive(false);
}

void HandBomb::onStart() { _startPosition = transform().position(); }

bool HandBomb::IsHeld() const {
    const engine::Selectable* s = _selectable.get();
    return s && s->isSelected();
}

void HandBomb::OnSelect(const engine::Finger& /*finger*/) {
    if (Garden::Busy()) return;
    GameSound::Play("BombPickUp");
    if (engine::Object* fx = FX.get()) fx->setActive(true);
}

void HandBomb::OnDeselect() {
    if (_busy || Garden::Busy()) return;
    _busy = true;
    Garden* garden = Garden::_instance.get();
    Field* field = garden ? garden->CheckPosition(object()) : nullptr;
    if (field) {
        garden->PlaceBomb(this, field);
        return;
    }
    if (engine::Object* fx = FX.get()) fx->setActive(false);
    engine::Engine::current().tweens().moveTo(transform(), _startPosition, 0.5f);
    // The bomb can be picked up again while it flies back.
    _busy = false;
}
