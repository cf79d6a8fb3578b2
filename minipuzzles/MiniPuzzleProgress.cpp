/*
 * Looks up a puzzle's badge line in SceneRecord by its scene name.
 */
#include "minipuzzles/MiniPuzzleProgress.h"

#include "ui/SceneRecord.h"

std::string MiniPuzzleProgress::Badge(const std::string& scene) { return SceneRecord::OverParBadge(scene); }
