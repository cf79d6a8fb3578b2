#include "engine/scene/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/scene/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Resources.h"
#include "engine/input/TouchInput.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Engine* Engine::current_ = nullptr;

Engine::Engine()
    : tweens_(std::make_unique<TweenManager>()),
      resources_(std::make_unique<Resources>()),
      touch_(std::make_unique<TouchInput>()),
      physics_(std::make_unique<PhysicsWorld>()),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")) {
    current_ = this;
    addSystem(physics_.get());
    // Until a scene is loaded, objects land in an empty, unnamed scene.
    scene_ = std::make_unique<Scene>(*this, "");
    addSystem(touch_.get());
}

Engine::~Engine() {
    unloadAll();
    removeSystem(physics_.get());
    physics_.reset();
    tweens_.reset();
    if (current_ == this) current_ = nullptr;
}

void Engine::unloadAll() {
    if (scene_) unloadScene(scene_);
    if (persistent_) unloadScene(persistent_);
}

Engine& Engine::current() {
    assert(current_ && "no engine exists");
    return *current_;
}

bool Engine::exists() { return current_ != nullptr; }

// ---------------------------------------------------------------- scenes

void Engine::registerScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool Engine::hasScene(const std::string& name) const { return builders_.count(name) != 0; }

std::vector<std::string> Engine::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& entry : builders_) names.push_back(entry.first);
    return names;
}

void Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        logError("scene \"" + name + "\" is not registered; staying in \"" + scene_->name() + "\"");
        return;
    }
    // Inside a frame the scene being walked must not vanish under the walk.
    if (!inFrame_ && scene_->name().empty() && scene_->objects().empty()) {
        loadSceneNow(name);
        return;
    }
    pendingScene_ = name;
    hasPendingScene_ = true;
}

void Engine::loadSceneNow(const std::string& name) {
    unloadScene(scene_);
    // Scene loads are the quiet moments where the store may checkpoint.
    if (services_.store) services_.store->maintenance();
    scene_ = std::make_unique<Scene>(*this, name);
    {
        ConstructionScope scope(*this);
        builders_.at(name)(*scene_);
    }
    if (!startupDone_) {
        startupDone_ = true;
        if (startupHook_) startupHook_();
    }
}

void Engine::unloadScene(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    // Roots first, in creation order; each takes its subtree with it.
    for (Object* root : scene->roots()) destroyNow(*root);
    scene.reset();
}

void Engine::keepAcrossLoads(Object& object) {
    if (object.transform().parent()) {
        logWarning("only root objects can survive scene loads: \"" + object.name() + "\" has a parent");
        return;
    }
    persistent_->adopt(object);
    // Its components may have missed this frame's start pass in their old scene.
    startsPending_ = true;
}

// ---------------------------------------------------------------- frame

void Engine::step(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    if (time_.stopped()) dt = 0.0f;
    time_.unscaledDeltaTime = dt;
    dt = std::min(dt, time_.maximumDeltaTime);
    time_.deltaTime = dt;
    time_.time += dt;
    inFrame_ = true;
    frameRequested_ = false;
    requestedAt_ = std::numeric_limits<double>::infinity();

    forEachSystem([](EngineSystem& s) { s.frameStart(); });
    runStarts();
    runFixedSteps(dt);
    runStarts();  // components made by physics notifications start before their first update
    runUpdates();
    tweens_->update(dt);
    runDelayedCalls();
    runLateUpdates();
    finishDestructions();
    persistent_->compactComponents();
    scene_->compactComponents();
    inFrame_ = false;
    if (hasPendingScene_) {
        hasPendingScene_ = false;
        loadSceneNow(pendingScene_);
    }
    forEachSystem([](EngineSystem& s) { s.frameEnd(); });
    ++time_.frameCount;
}

void Engine::run(double seconds, float frameDt) {
    if (!(frameDt > 0.0f) || !(seconds > 0.0)) return;
    // Counted in double first: a huge span must not overflow the frame count.
    const double wanted = std::round(seconds / frameDt);
    const auto frames = wanted >= 9e18 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(wanted);
    for (std::int64_t i = 0; i < frames; ++i) step(frameDt);
}

template <class Fn>
void Engine::forEachSystem(Fn&& fn) {
    // Index loop: a hook may add systems (called from this pass on) or remove them.
    ++systemPasses_;
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i]) fn(*systems_[i]);
    }
    if (--systemPasses_ == 0) std::erase(systems_, nullptr);
}

template <class Fn>
void Engine::forEachComponent(Fn&& fn) {
    // Index loops: hooks may add components (they are appended) or switch scenes' contents.
    for (Scene* scene : {persistent_.get(), scene_.get()}) {
        for (std::size_t i = 0; i < scene->components_.size(); ++i) {
            Component* c = scene->components_[i];
            if (c && c->active_ && !c->destroying_) fn(*c);
        }
    }
}

void Engine::runStarts() {
    if (!startsPending_) return;
    // Components enabled by these onStart hooks set the flag again for the next pass.
    startsPending_ = false;
    forEachComponent([](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.onStart();
        }
    });
}

void Engine::runFixedSteps(float dt) {
    fixedAccumulator_ += dt;
    const double fixed = time_.fixedDeltaTime;
    if (fixed <= 0.0) return;
    const float frameDelta = time_.deltaTime;
    while (fixedAccumulator_ + 1e-9 >= fixed) {
        fixedAccumulator_ -= fixed;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += fixed;
        forEachComponent([](Component& c) {
            if (c.started_) c.onFixedUpdate();
        });
        forEachSystem([this](EngineSystem& s) { s.physicsStep(time_.fixedDeltaTime); });
    }
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
}

void Engine::runUpdates() {
    forEachComponent([](Component& c) {
        if (c.started_) c.onUpdate();
    });
}

void Engine::runLateUpdates() {
    forEachComponent([](Component& c) {
        if (c.started_) c.onLateUpdate();
    });
}

// ---------------------------------------------------------------- lifecycle

Engine::ConstructionScope::ConstructionScope(Engine& engine) : engine_(engine) {
    engine_.constructionScopes_.emplace_back();
}

Engine::ConstructionScope::~ConstructionScope() {
    std::vector<Component*> pending = std::move(engine_.constructionScopes_.back());
    engine_.constructionScopes_.pop_back();
    for (Component* c : pending) {
        c->awaitingConstruction_ = false;
        engine_.createAndEnable(*c);
    }
}

void Engine::componentAdded(Component& component) {
    if (!constructionScopes_.empty()) {
        component.awaitingConstruction_ = true;
        constructionScopes_.back().push_back(&component);
        return;
    }
    createAndEnable(component);
}

void Engine::createAndEnable(Component& c) {
    if (c.awaitingConstruction_ || c.destroying_ || !c.object().activeInHierarchy()) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    if (c.enabled_ && !c.active_ && !c.destroying_ && !c.object().isDestroying() && c.object().activeInHierarchy()) {
        c.active_ = true;
        startsPending_ = startsPending_ || !c.started_;
        c.onEnable();
    }
}

void Engine::enableComponent(Component& c) {
    // A component on its way out (itself or its object) only ends: no enable before its destroy.
    if (c.created_ && c.enabled_ && !c.active_ && !c.destroying_ && !c.object().isDestroying() &&
        c.object().activeInHierarchy()) {
        c.active_ = true;
        startsPending_ = startsPending_ || !c.started_;
        c.onEnable();
    }
}

void Engine::disableComponent(Component& c) {
    if (!c.active_) return;
    c.active_ = false;
    c.onDisable();
}

void Engine::queueDestroy(Object& object) {
    // Mark the whole subtree so searches skip it for the rest of the frame.
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (Transform* child : o->transform().children()) stack.push_back(&child->object());
    }
    destroyObjects_.push_back(object.handle());
}

void Engine::queueDestroy(Component& component) {
    component.destroying_ = true;
    component.object().forgetFoundComponents();
    destroyComponents_.push_back(Handle<Component>(&component));
}

void Engine::finishDestructions() {
    // onDestroy hooks may destroy more; keep going until nothing is queued.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Handle<Component>> components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : components) {
            if (Component* c = h.get()) destroyNow(*c);
        }
        std::vector<Handle<Object>> objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& h : objects) {
            if (Object* o = h.get()) destroyNow(*o);
        }
    }
}

void Engine::destroyNow(Object& object) {
    std::vector<Object*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->destroying_ = true;
        for (Transform* child : subtree[i]->transform().children()) subtree.push_back(&child->object());
    }
    for (Object* o : subtree) {
        for (auto& c : o->components_) disableComponent(*c);
    }
    for (Object* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_) {
                c.created_ = false;
                c.onDestroy();
            }
        }
    }
    // Tweens write floats inside components without checking: end them first.
    for (Object* o : subtree) {
        for (auto& c : o->components_) tweens_->killTarget(*c);
    }
    object.scene().erase(object);
}

void Engine::destroyNow(Component& component) {
    disableComponent(component);
    if (component.created_) {
        component.created_ = false;
        component.onDestroy();
    }
    tweens_->killTarget(component);
    Object& owner = component.object();
    // The gap closes with the others at the end of the frame.
    owner.scene().forgetComponent(component);
    std::erase_if(owner.components_, [&](const auto& p) { return p.get() == &component; });
    owner.forgetFoundComponents();
}

// ---------------------------------------------------------------- delayed calls

// Due times are absolute game times: a call scheduled inside a frame waits its
// full delay from that frame on, like one scheduled between frames.
void Engine::scheduleCall(Component& owner, std::string name, float delay, std::function<void()> action) {
    calls_.push_back({Handle<Component>(&owner), {}, std::move(name), time_.time + std::max(delay, 0.0f),
                      std::move(action)});
}

void Engine::scheduleDestroy(Object& object, float delay) {
    calls_.push_back({{}, object.handle(), {}, time_.time + std::max(delay, 0.0f), {}});
}

void Engine::cancelCalls(const Component& owner, std::string_view name) {
    for (auto& call : calls_) {
        if (call.owner.id() == owner.handleId() && call.name == name) call.action = nullptr;
    }
}

void Engine::cancelCalls(const Component& owner) {
    for (auto& call : calls_) {
        if (call.owner.id() == owner.handleId()) call.action = nullptr;
    }
}

bool Engine::hasCall(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& call) {
        return call.owner.id() == owner.handleId() && call.name == name && call.action;
    });
}

Engine::FrameDemand Engine::frameDemand() const {
    FrameDemand demand;
    // A stopped clock (paused) holds tweens and bodies where they are.
    const bool clockRuns = !time_.stopped();
    demand.now = frameRequested_ || hasPendingScene_ ||
                 (clockRuns && (tweens_->activeCount() > 0 || physics_->awakeBodies()));
    demand.nextChange = requestedAt_;
    for (const DelayedCall& call : calls_) {
        const bool live = call.target.id().generation != 0 ? call.target.get() != nullptr : call.action != nullptr;
        if (live) demand.nextChange = std::min(demand.nextChange, call.due);
    }
    return demand;
}

void Engine::runDelayedCalls() {
    // Frame times add up in float steps; this tolerance keeps a 1 s call on 50
    // frames of 0.02 s (a hair short of 1 s in floats) from slipping to frame 51.
    constexpr double kTolerance = 1e-5;
    // Calls scheduled while these run wait for the next frame.
    const std::size_t count = calls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        DelayedCall& call = calls_[i];
        const bool isDestroy = call.target.id().generation != 0;
        if (!isDestroy) {
            const Component* owner = call.owner.get();
            if (!call.action || !owner || owner->isDestroying() || owner->object().isDestroying()) {
                call.action = nullptr;  // cancelled, or its component is gone or going
                continue;
            }
        }
        if (time_.time + kTolerance < call.due) continue;
        if (isDestroy) {
            if (Object* o = call.target.get()) o->destroy();
            call.target.reset();
            continue;
        }
        std::function<void()> action = std::move(call.action);
        call.action = nullptr;
        action();  // may push to calls_: `call` is not touched after this
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return !c.action && c.target.id().generation == 0; });
}

// ---------------------------------------------------------------- systems

void Engine::addSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) {
    // A removed system is never called again, even later in the pass that removed it.
    std::replace(systems_.begin(), systems_.end(), system, static_cast<EngineSystem*>(nullptr));
    if (systemPasses_ == 0) std::erase(systems_, nullptr);
}

}  // namespace engine
