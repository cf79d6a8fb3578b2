/*
 * Looks the material up by colour name on each call and sets that one material on the collected
 * renderers as shared.
 */
#include "pathpuzzle/LBLine.h"

#include <string>

#include "core/CResources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void LBLine::ApplyColor() {
    auto material = CResources::Load<engine::Material>(std::string("Props/Colors/") + BlockLineColorName(Color));
    if (!material) return;
    for (engine::Renderer* renderer : engine::Renderer::collect(object())) renderer->setSharedMaterial(material);
}
