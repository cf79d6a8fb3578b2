/*
 * Lets through only finite sizes above zero; a refused size is logged with the object's name and
 * changes nothing.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

#include "engine/scene/Log.h"

namespace engine {

void Text::setFontSize(float size) {
    if (!std::isfinite(size) || size <= 0.0f) {
        logError("Text::setFontSize: " + std::to_string(size) + " is not a positive size (\"" + object().name() + "\")");
        return;
    }
    fontSize_ = size;
}

}  // namespace engine
