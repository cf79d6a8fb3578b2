/*
 * Completes a face on creation, keeping a picture or caption already assigned.
 */
#include "minipuzzles/CylinderSide.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void CylinderSide::onCreate() {
    if (!Icon) Icon = object().getComponentInChildren<engine::Image>();
    if (!Label) Label = object().getComponentInChildren<engine::Text>();
}
