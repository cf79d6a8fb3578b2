/*
 * Limits the fill amount and cuts a rectangle down to its filled part.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Log.h"

namespace engine {

void Image::setFillAmount(float amount) {
    if (!std::isfinite(amount)) {
        logError("Image::setFillAmount: refused a non-finite amount on \"" + object().name() + "\"");
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::visibleRect(const Rect& full) const {
    if (type_ == Type::Simple) return full;
    Rect r = full;
    if (fillMethod_ == FillMethod::Horizontal) {
        r.size.x = full.size.x * fillAmount_;
    } else {
        r.size.y = full.size.y * fillAmount_;
        // Moves the top down so the bottom edge stays put: top 100, height 40 and fill 0.25 give
        // height 10 and top 130.
        r.min.y = full.max().y - r.size.y;
    }
    return r;
}

}  // namespace engine
