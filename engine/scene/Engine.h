#pragma once

#include <cstdint>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Application.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/platform/Services.h"
#include "engine/scene/Time.h"

namespace engine {

class Analytics;
class PhysicsWorld;
class Resources;
class TouchInput;
class TweenManager;

// Hooks for engine subsystems (physics, touch input) that run inside the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Start of a frame, before any physics step or update (input is applied here).
    virtual void frameStart() {}
    // One physics step, after the components' onFixedUpdate; delivers its notifications.
    virtual void physicsStep(float /*dt*/) {}
    // End of the frame, after deferred destructions.
    virtual void frameEnd() {}
};

// The platform services a game talks to; each may be absent.
struct Services {
    KeyValueStore* store = nullptr;
    Analytics* analytics = nullptr;
    Haptics* haptics = nullptr;
    const Clock* clock = nullptr;
    ProgressTransfer* progress = nullptr;  // none: the game offers no export or import
};

// Builds a scene's objects and components by code.
using SceneBuilder = std::function<void(Scene&)>;

// The frame loop. Within one step(dt): the physics steps that are due (each
// component's onFixedUpdate, then the physics systems), the updates, the
// tweens and delayed calls, the late updates, then deferred destructions and
// a pending scene load.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine (there is one at a time).
    static Engine& current();
    static bool exists();

    // Scenes.
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(const std::string& name) const;
    // Every registered scene, by name (tools that visit them all).
    std::vector<std::string> sceneNames() const;
    // Loads at the end of the current frame (at once, outside a frame, when no
    // scene is loaded yet).
    void loadScene(const std::string& name);
    // True from loadScene() until the load happens at the end of the frame.
    bool sceneLoadPending() const { return hasPendingScene_; }
    Scene& scene() { return *scene_; }
    Scene& persistentScene() { return *persistent_; }
    const std::string& activeSceneName() const { return scene_->name(); }
    // Runs once, after the first loaded scene's components were created and
    // before any of them starts.
    void setStartupHook(std::function<void()> hook) { startupHook_ = std::move(hook); }
    // Moves a root object into the scene that survives scene loads.
    void keepAcrossLoads(Object& object);
    // Destroys the active and the persistent scene now, components' onDisable
    // and onDestroy included. The destructor does it too; an owner whose
    // services (store, haptics) die before the engine calls it first, so
    // those hooks still find them. Only the engine's destruction may follow.
    void unloadAll();

    // Advances one frame by `dt` seconds of game time (0 while paused).
    void step(float dt);
    // Steps `seconds` of game time in frames of `frameDt`.
    void run(double seconds, float frameDt = 1.0f / 60.0f);

    Time& time() { return time_; }
    Random& random() { return random_; }
    Application& application() { return application_; }
    TweenManager& tweens() { return *tweens_; }
    Resources& resources() { return *resources_; }
    PhysicsWorld& physics() { return *physics_; }
    Services& services() { return services_; }
    TouchInput& touch() { return *touch_; }

    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);

    // Construction scopes hold back onCreate/onEnable of the components added
    // inside them until the scope closes (builders set fields first).
    class ConstructionScope {
    public:
        explicit ConstructionScope(Engine& engine);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Engine& engine_;
    };

    // Delayed calls (Component::invoke).
    void scheduleCall(Component& owner, std::string name, float delay, std::function<void()> action);
    void cancelCalls(const Component& owner, std::string_view name);
    void cancelCalls(const Component& owner);
    bool hasCall(const Component& owner, std::string_view name) const;
    // Destroys an object after a delay of game time.
    void scheduleDestroy(Object& object, float delay);

    // Whether the picture can change without new input, read after a step
    // from what the engine keeps anyway (no walk over the scenes): a front-end
    // draws while `now` holds and otherwise sleeps until input arrives or the
    // game clock reaches `nextChange`.
    struct FrameDemand {
        bool now = false;  // a tween runs, a body is awake, or a component asked for the next frame
        double nextChange = std::numeric_limits<double>::infinity();  // game time of the next scheduled change
    };
    FrameDemand frameDemand() const;
    // A component that moved something in this frame and will move it again
    // in the next (a particle effect, a shake) asks for that frame. Asked
    // again every frame it is wanted; each step starts with no request.
    void requestFrame() { frameRequested_ = true; }
    // A component whose picture changes by itself at game time `at` (a clock
    // showing whole seconds) asks to be stepped then. Also asked every frame.
    void requestFrameAt(double at) { requestedAt_ = std::min(requestedAt_, at); }

private:
    friend class Object;
    friend class Component;
    friend class Scene;

    struct DelayedCall {
        Handle<Component> owner;
        Handle<Object> target;  // for delayed destruction
        std::string name;
        double due;  // game time it fires at
        std::function<void()> action;
    };

    // Component lifecycle plumbing used by Object and Component.
    void componentAdded(Component& component);
    void createAndEnable(Component& component);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void queueDestroy(Object& object);
    void queueDestroy(Component& component);

    void runStarts();
    void runFixedSteps(float dt);
    void runUpdates();
    void runLateUpdates();
    void runDelayedCalls();
    void finishDestructions();
    void destroyNow(Object& object);
    void destroyNow(Component& component);
    void unloadScene(std::unique_ptr<Scene>& scene);
    void loadSceneNow(const std::string& name);
    template <class Fn>
    void forEachComponent(Fn&& fn);
    template <class Fn>
    void forEachSystem(Fn&& fn);

    static Engine* current_;

    Time time_;
    Random random_;
    Application application_;
    Services services_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<TouchInput> touch_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;
    std::map<std::string, SceneBuilder> builders_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::function<void()> startupHook_;
    bool startupDone_ = false;
    double fixedAccumulator_ = 0.0;
    // Set when a component that never started is enabled: most frames start nothing.
    bool startsPending_ = false;
    bool inFrame_ = false;  // between the start of step() and its scene load
    bool frameRequested_ = false;
    double requestedAt_ = std::numeric_limits<double>::infinity();

    std::vector<EngineSystem*> systems_;  // nullptr: removed during a pass
    int systemPasses_ = 0;
    std::vector<std::vector<Component*>> constructionScopes_;
    std::vector<DelayedCall> calls_;
    std::vector<Handle<Object>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
};

}  // namespace engine
