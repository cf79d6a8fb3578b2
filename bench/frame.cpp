#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraFollow.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Engine.h"

namespace {

// Overrides every frame hook with nothing: what is left is the engine's own cost.
class Idle final : public engine::Component {
protected:
    void onUpdate() override {}
    void onLateUpdate() override {}
    void onFixedUpdate() override {}
};

class Bare final : public engine::Component {};

template <class A, class B>
void frameWithObjects(benchmark::State& state) {
    engine::Engine engine;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& o = engine.scene().createObject("o" + std::to_string(i));
        o.addComponent<A>();
        o.addComponent<B>();
    }
    engine.step(1.0f / 60.0f);  // starts out of the way
    for (auto _ : state) engine.step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations());
}

// 1,000 objects with two components each; the goal is under 50 us a frame.
BENCHMARK(frameWithObjects<Idle, Idle>)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(frameWithObjects<Bare, Bare>)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same with the game's camera rig: a brain on the main camera copying the
// live virtual camera every frame.
void frameWithCameraRig(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < int(state.range(0)); ++i) {
        auto& o = engine.scene().createObject("o" + std::to_string(i));
        o.addComponent<Idle>();
        o.addComponent<Idle>();
    }
    auto& board = engine.scene().createObject("Board");
    auto& group = engine.scene().createObject("TargetGroup").addComponent<engine::CameraTargetGroup>();
    group.addMember(board, 1.0f, 3.0f);
    auto& rig = engine.scene().createObject("CM vcam");
    rig.addComponent<engine::VirtualCamera>().setTargetGroup(&group);
    rig.addComponent<engine::CameraFollow>().setFollowOffset({0, 8, -6});
    auto& eye = engine.scene().createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.addComponent<engine::Camera>();
    eye.addComponent<engine::CameraBrain>();
    engine.step(1.0f / 60.0f);
    for (auto _ : state) engine.step(1.0f / 60.0f);
}
BENCHMARK(frameWithCameraRig)->Arg(1000)->Unit(benchmark::kMicrosecond);

// An object's life at scale: making N objects (two components each), one
// frame over them, destroying all of them in one frame, and unloading a scene
// of N. "ns_per_object" should stay flat from 100 to 100,000.
enum Phase { Create, Frame, Destroy, Unload };

void objectLifecycle(benchmark::State& state) {
    const auto phase = static_cast<Phase>(state.range(0));
    const int count = int(state.range(1));
    double total = 0.0;
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); };
    for (auto _ : state) {
        auto engine = std::make_unique<engine::Engine>();
        std::vector<engine::Object*> objects;
        objects.reserve(static_cast<std::size_t>(count));
        auto start = Clock::now();
        for (int i = 0; i < count; ++i) {
            auto& o = engine->scene().createObject("o");
            o.addComponent<Idle>();
            o.addComponent<Bare>();
            objects.push_back(&o);
        }
        double elapsed = seconds(start);
        if (phase != Create) {
            engine->step(1.0f / 60.0f);  // starts out of the way
            start = Clock::now();
            if (phase == Frame) {
                engine->step(1.0f / 60.0f);
            } else if (phase == Destroy) {
                for (engine::Object* o : objects) o->destroy();
                engine->step(1.0f / 60.0f);
            } else {
                engine.reset();
            }
            elapsed = seconds(start);
        }
        state.SetIterationTime(elapsed);
        total += elapsed;
    }
    state.counters["ns_per_object"] = total * 1e9 / (static_cast<double>(state.iterations()) * count);
}

void lifecycleCases(benchmark::internal::Benchmark* b) {
    for (int phase : {Create, Frame, Destroy, Unload}) {
        for (int count : {100, 1000, 10000, 100000}) b->Args({phase, count});
    }
}
BENCHMARK(objectLifecycle)->Apply(lifecycleCases)->ArgNames({"phase", "n"})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
