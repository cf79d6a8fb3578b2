/*
 * Keeps the selected flag and the finger id in step, updating both before the matching signal is
 * raised.
 */
#include "engine/input/Selectable.h"

namespace engine {

void Selectable::select(const Finger& finger) {
    if (!isActiveAndEnabled()) return;
    selected_ = true;
    fingerId_ = finger.id;
    selected.raise(finger);
}

void Selectable::deselect() {
    if (!selected_) return;
    selected_ = false;
    fingerId_ = -1;
    deselected.raise();
}

}  // namespace engine
