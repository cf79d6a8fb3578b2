#pragma once

class GameSession;

// The game in a browser tab (the WebAssembly build): the window front-end on
// the page's canvas, its frames run by the browser's animation frames, and
// harvestday_state() for the page (the `state` answer of scripted play), the
// progress export (a download) and import (a file picker), and the
// browser's persistent storage asked for at the first won day.
// Hands the loop to the browser and does not return, unless the canvas
// cannot be drawn on (then the exit code).
int RunBrowserPage(GameSession& session);
