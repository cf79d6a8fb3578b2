#include "frontends/BrowserPage.h"

#ifdef __EMSCRIPTEN__

#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "core/GameEvents.h"
#include "core/GameOptions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "frontends/Automation.h"
#include "frontends/window/WindowApp.h"

namespace {

// Everything the frames use lives as long as the page: main has returned.
struct Page {
    explicit Page(engine::Engine& engine) : window(engine), automation(engine) {}
    frontend::WindowApp window;
    Automation automation;  // only for its state snapshot
    std::string stateText;
};

Page* page = nullptr;
void Frame(void*) { page->window.frame(); }

}  // namespace

// The page's one hook: the game's state as JSON, the same as `state` answers.
extern "C" EMSCRIPTEN_KEEPALIVE const char* harvestday_state() {
    if (!page) return "null";
    page->stateText = page->automation.snapshot().dump();
    return page->stateText.c_str();
}

int RunBrowserPage(engine::Engine& engine) {
    page = new Page(engine);
    frontend::WindowRunOptions run;
    // The canvas fills the page; SDL scales the drawable by the pixel ratio.
    double width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    if (width >= 1 && height >= 1) run.window.size = {static_cast<int>(width), static_cast<int>(height)};
    page->window.soundOn = [] { return GameOptions::Sound(); };
    page->window.onPause = [](bool paused) { GameEvents::TrackApplicationPause(paused); };
    if (page->window.open(run) != frontend::WindowOpenResult::Opened) {
        engine::logError("[web] the canvas could not be drawn on (WebGL 2 missing?)");
        return 1;
    }
    EM_ASM(if (Module.onGameStarted) Module.onGameStarted(););
    emscripten_set_main_loop_arg(Frame, page, 0, 1);
    return 0;
}

#endif
