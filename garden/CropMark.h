#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace engine {
class MeshRenderer;
class Renderer;
}  // namespace engine

class Crop;

// The small symbol a crop (or a preview piece) carries besides its colour:
// circle, triangle, square, diamond, star or cross, so colour is never the
// only cue. It follows whichever colour material its source renderer shows,
// and hides while the player has turned "Shapes on crops" off.
class CropMark : public engine::Component {
public:
    engine::Handle<engine::Renderer> Source;  // set in the template: a renderer that takes the colour
    // Set in the template for a crop's mark: a badge on the front of the view
    // the crop shows, Heights[Count - 1] above the crop's foot and Depths[Count - 1]
    // towards the camera from its axis (a preview piece's mark leaves these
    // empty and stays where it was put). Every mark faces the camera upright,
    // whichever way its crop is turned.
    engine::Handle<::Crop> Crop;
    std::vector<float> Heights;
    std::vector<float> Depths;

    static const char* ShapeFor(int color);

protected:
    void onCreate() override;
    void onLateUpdate() override;

private:
    engine::Handle<engine::MeshRenderer> _renderer;
    const void* _shownMaterial = nullptr;
    int _shownCount = -1;
    bool _shapesShown = true;

    void FollowColor();
    void FollowCount();
    void FaceCamera();
};
