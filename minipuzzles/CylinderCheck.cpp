#include "minipuzzles/CylinderCheck.h"

#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
#include "minipuzzles/Cylinder.h"

namespace {

constexpr int kCheckedDials = 6;  // the check reads dials 3 to 5
constexpr int kAllDials = 9;      // the merge moves all nine

// The dial at `index`, or nullptr when the list is short or the dial is gone.
Cylinder* Dial(const std::vector<engine::Handle<Cylinder>>& dials, int index) {
    return index < static_cast<int>(dials.size()) ? dials[static_cast<std::size_t>(index)].get() : nullptr;
}

bool Shows(const std::vector<engine::Handle<Cylinder>>& dials, int index, int face) {
    const Cylinder* dial = Dial(dials, index);
    return dial && dial->Selected == face;
}

}  // namespace

void CylinderCheck::onLateUpdate() {
    if (_merged) return;
    // A lock built with fewer dials than the check reads stays shut.
    if (static_cast<int>(Cylinders.size()) < kCheckedDials) return;
    if (!Shows(Cylinders, 3, 3)) return;
    if (!Shows(Cylinders, 4, 4)) return;
    if (!Shows(Cylinders, 5, 1)) return;
    DoMerge();
}

void CylinderCheck::DoMerge() {
    if (_merged) return;
    _merged = true;
    engine::TweenManager& tweens = engine::Engine::current().tweens();
    for (int i = 3; i <= 5; ++i) {
        if (Cylinder* dial = Dial(Cylinders, i)) tweens.scaleTo(dial->transform(), glm::vec3(0.0f), kMergeSeconds);
    }
    // The outer groups only move when the whole lock is there to close up.
    if (static_cast<int>(Cylinders.size()) < kAllDials) return;
    for (int i = 0; i < kAllDials; ++i) {
        if (i >= 3 && i <= 5) continue;
        Cylinder* dial = Dial(Cylinders, i);
        if (!dial) continue;
        const float dx = i < 3 ? kSlide : -kSlide;
        engine::Transform& t = dial->transform();
        tweens.localMoveTo(t, t.localPosition() + glm::vec3(dx, 0.0f, 0.0f), kMergeSeconds).setDelay(kSlideDelay);
    }
}
