#include "frontends/BrowserPage.h"

#ifdef __EMSCRIPTEN__

#include <chrono>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "core/GameEvents.h"
#include "core/GameOptions.h"
#include "engine/platform/ProgressFile.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "frontends/Automation.h"
#include "frontends/GameSession.h"
#include "frontends/window/WindowApp.h"
#include "ui/UIPauseMenu.h"

namespace {

// Store keys of the browser's storage: the answer of navigator.storage.persist()
// (1 granted, 0 refused), asked once at the first won day, and whether the
// one-time advice after a refusal has been shown.
constexpr const char* kPersistAnswer = "StoragePersist";
constexpr const char* kPersistAdviceShown = "StoragePersistAdvice";

// Export and import in the browser: a download and a file picker. What the
// picker chooses comes back through harvestday_import_progress().
class BrowserProgress final : public engine::ProgressTransfer {
public:
    explicit BrowserProgress(GameSession& session) : session_(&session) {}

    std::string exportProgress() override {
        const auto now = std::chrono::system_clock::now();
        const std::string name = engine::ProgressFile::exportFileName(now);
        const std::string document = engine::ProgressFile::write(session_->store().entries(), HARVEST_GAME_VERSION, now);
        EM_ASM({ Module.harvestdayDownload(UTF8ToString($0), UTF8ToString($1)); }, name.c_str(), document.c_str());
        engine::logInfo("[progress] exported " + std::to_string(session_->store().entries().size()) + " keys as " + name);
        return "Downloaded " + name;
    }

    std::string importProgress() override {
        EM_ASM(Module.harvestdayPickProgress(););
        return "Choose a progress file.";
    }

    std::string storageNote() override {
        engine::KeyValueStore& store = session_->store();
        if (store.hasKey(kPersistAnswer) && store.getInt(kPersistAnswer) == 0 && !store.hasKey(kPersistAdviceShown)) {
            store.setInt(kPersistAdviceShown, 1);
            return "This browser may clear your progress. Add to Home Screen, and export your progress now and then.";
        }
        if (persisted < 0) return {};
        return persisted ? "Storage: kept by this browser" : "Storage: the browser may clear it when short of room";
    }

    int persisted = -1;  // navigator.storage.persisted(): -1 not known (yet)

private:
    GameSession* session_;
};

// Everything the frames use lives as long as the page: main has returned.
struct Page {
    Page(GameSession& game) : session(&game), window(game.engine()), automation(game.engine()), progress(game) {}
    GameSession* session;
    frontend::WindowApp window;
    Automation automation;  // only for its state snapshot
    BrowserProgress progress;
    std::string stateText;
    bool persistAsked = false;
};

Page* page = nullptr;

// The first won day asks the browser to keep the store (Chromium grants it to
// installed and often-used sites, Firefox asks the player); asked once.
void AskToPersistAtFirstWin() {
    if (page->persistAsked) return;
    engine::KeyValueStore& store = page->session->store();
    if (store.hasKey(kPersistAnswer)) {
        page->persistAsked = true;
        return;
    }
    if (!store.hasKey("LevelWon")) return;
    page->persistAsked = true;
    EM_ASM(Module.harvestdayPersist(););
}

void Frame(void*) {
    AskToPersistAtFirstWin();
    page->window.frame();
}

}  // namespace

// The page's hooks: the game's state as JSON, the same as `state` answers.
extern "C" EMSCRIPTEN_KEEPALIVE const char* harvestday_state() {
    if (!page) return "null";
    page->stateText = page->automation.snapshot().dump();
    return page->stateText.c_str();
}

// A file the picker chose (`name`), copied to `path`; `owner` 0 when another tab keeps the progress.
extern "C" EMSCRIPTEN_KEEPALIVE void harvestday_import_progress(const char* path, const char* name, int owner) {
    if (!page) return;
    if (!owner) {
        UIPauseMenu::ShowInSettings("Not imported: the game is open in another tab, which keeps the progress.");
        return;
    }
    page->session->importProgress(path, name);
}

// What navigator.storage.persist() answered (1 granted, 0 refused or not offered).
extern "C" EMSCRIPTEN_KEEPALIVE void harvestday_storage_persist_answer(int granted) {
    if (!page) return;
    page->session->store().setInt(kPersistAnswer, granted ? 1 : 0);
    page->progress.persisted = granted ? 1 : 0;
}

// What navigator.storage.persisted() says, for Settings.
extern "C" EMSCRIPTEN_KEEPALIVE void harvestday_storage_persisted(int persisted) {
    if (page) page->progress.persisted = persisted ? 1 : 0;
}

int RunBrowserPage(GameSession& session) {
    page = new Page(session);
    session.engine().services().progress = &page->progress;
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
