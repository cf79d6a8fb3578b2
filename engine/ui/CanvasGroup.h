#pragma once

#include "engine/scene/Component.h"

namespace engine {

// One opacity for an element and everything below it. Groups nest: the
// opacity an element draws with is the product of every enabled group on its
// object and its ancestors.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void setAlpha(float alpha);
    // A group that is not interactable (or fully transparent) stops every button in it.
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }

    // Product of the group alphas on this object and its ancestors.
    float effectiveAlpha() const { return effectiveAlpha(object()); }
    static float effectiveAlpha(const Object& object);
    // True when every enabled group on the object and its ancestors is
    // interactable with an alpha above 0.
    static bool allowsInteraction(const Object& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
};

}  // namespace engine
