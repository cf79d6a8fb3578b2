/*
 * Builds a game session on one of two sets of services, in memory or on the platform, then boots
 * its scenes and imports progress into it. The constructor settles services, ad network and seed
 * before it registers the scenes, and boot() comes after that. Exactly one of memoryStore_ and
 * platform_ is set, and store() and importProgress() choose by it.
 */
#include "frontends/GameSession.h"

#include "core/GameEvents.h"
#include "core/GameOptions.h"
#include "game/GameScenes.h"
#include "garden/CropScene.h"
#include "ui/UIPauseMenu.h"

GameSession::GameSession(const SessionOptions& options) : options_(options) {
    // In-memory runs keep this default; a platform session replaces it with its own setting below.
    std::string adNetwork = engine::Settings{}.adNetwork;
    if (options.inMemory) {
        memoryStore_ = std::make_unique<engine::MemoryStore>();
        memoryAnalytics_ = std::make_unique<engine::RecordingAnalytics>(clock_);
        engine::Services& services = engine_.services();
        // The engine gets plain pointers here; the session keeps ownership, so these objects must
        // outlive the scenes.
        services.store = memoryStore_.get();
        services.analytics = memoryAnalytics_.get();
        services.haptics = &memoryHaptics_;
        services.clock = &clock_;
    } else {
        engine::PlatformOptions platform;
        platform.dataDirectory = options.dataDir.value_or("");
        platform_ = std::make_unique<engine::Platform>(engine_, platform);
        platform_->progress().setGameVersion(HARVEST_GAME_VERSION);
        adNetwork = platform_->settings().adNetwork;
    }
    GameEvents::SetAdNetwork(adNetwork);
    if (options.seed) engine_.random().setSeed(*options.seed);
    RegisterGameScenes(engine_);
}

// The scenes go first: their last hooks may still touch the store or haptics.
GameSession::~GameSession() { engine_.unloadAll(); }

engine::KeyValueStore& GameSession::store() {
    return memoryStore_ ? static_cast<engine::KeyValueStore&>(*memoryStore_) : platform_->store();
}

void GameSession::boot() {
    if (options_.level) {
        // Written before loadScene so that the scene's start-up can already read it.
        store().setInt("Level", *options_.level);
        // A win recorded on another day must not move the day asked for.
        store().deleteKey("LevelWon");
    }
    engine_.loadScene(options_.scene);
    if (options_.endless) {
        // The requested scene gets one frame of its own before the endless garden is loaded.
        engine_.step(kFrameTime);
        engine_.loadScene(kCropEndlessScene);
        engine_.step(kFrameTime);
    }
}

engine::ProgressFile::ImportResult GameSession::importProgress(const std::filesystem::path& file,
                                                              const std::string& shownAs) {
    engine::ProgressFile::ImportResult result;
    if (platform_) {
        result = platform_->progress().importFile(file);
    } else {
        result.message = "not imported: this run keeps its progress in memory only";
    }
    if (result.ok) {
        GameOptions::Init();
        engine_.loadScene("start");
        UIPauseMenu::ShowInSettings("Progress imported from " + (shownAs.empty() ? file.string() : shownAs) + ".");
        return result;
    }
    // The reason without the words and the path the panel gives anyway.
    std::string why = result.message;
    // The order matters, as the path only leads once the first words are gone: "not imported:
    // a.txt: bad line" becomes "bad line". Only this copy is cut; the caller gets the full
    // message.
    for (const std::string& prefix : {std::string("not imported: "), file.string() + ": "})
        if (why.starts_with(prefix)) why.erase(0, prefix.size());
    UIPauseMenu::ShowInSettings("Not imported: " + why);
    return result;
}
