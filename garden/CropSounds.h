#pragma once

#include <vector>

#include "engine/audio/Synthesizer.h"

// Registers the crop game's clips with GameSound: "PickUp", "Turn",
// "FlyBack", "Place", "Grow" (played higher for each stage), "Pop", "Match"
// (higher for bigger groups), "BombPickUp", "Refuse", "Hint" (a lesson
// appears) and "Blast".
void RegisterCropSounds();

// The pair's turn, also the hand's own audio source clip ("Audio/Tap").
std::vector<engine::Synthesizer::Tone> CropTurnTones();

// Pitch factors: each growth stage a whole tone above the last, each crop
// beyond three in a matched group a semitone higher (capped at an octave).
float GrowPitch(int stage);
float MatchPitch(int groupSize);
