#pragma once

namespace engine {
class Resources;
}

// Registers the crop-merge puzzle's templates, effects and colour materials
// under their resource paths ("Crop/Field", "Crop/CropSquare", "Crop/Points",
// "FX/Buff", "FX/ConfettiBlast", "Crop/Colors/<name>"), and the shared
// effects it draws too ("FX/Ink", "FX/FinalConfetti").
void RegisterCropAssets(engine::Resources& resources);

// The colour materials' paths in colour-index order (blue, yellow, red, pink, green, cyan).
const char* CropColorPath(int color);
inline constexpr int kCropColorCount = 6;
