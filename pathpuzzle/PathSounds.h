#pragma once

// Registers the path puzzle's clips with GameSound: "PathPick" (a block
// lifts), "PathPutBack" (a second tap sets it down), "PathSwap" (two blocks
// trade places), "PathConnect" (a swap closes more of the network) and
// "PathSolved" (the whole network lights up).
void RegisterPathSounds();
