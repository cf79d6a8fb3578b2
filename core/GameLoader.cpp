/*
 * Leaves the scene change to GameBase, which holds the puzzle scene's name.
 */
#include "core/GameLoader.h"

#include "core/GameBase.h"

void GameLoader::onStart() { GameBase::LoadLevel(); }
