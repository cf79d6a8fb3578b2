#pragma once

namespace engine {
class Engine;
}

// The game in a browser tab (the WebAssembly build): the window front-end on
// the page's canvas, its frames run by the browser's animation frames, and
// harvestday_state() for the page (the `state` answer of scripted play).
// Hands the loop to the browser and does not return, unless the canvas
// cannot be drawn on (then the exit code).
int RunBrowserPage(engine::Engine& engine);
