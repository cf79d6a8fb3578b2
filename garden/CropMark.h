#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class MeshRenderer;
class Renderer;
}  // namespace engine

// The small symbol a crop (or a preview piece) carries besides its colour:
// circle, triangle, square, diamond, star or cross, so colour is never the
// only cue. It follows whichever colour material its source renderer shows.
class CropMark : public engine::Component {
public:
    engine::Handle<engine::Renderer> Source;  // set in the template: a renderer that takes the colour

    static const char* ShapeFor(int color);

protected:
    void onCreate() override;
    void onLateUpdate() override;

private:
    engine::Handle<engine::MeshRenderer> _renderer;
    const void* _shownMaterial = nullptr;
};
