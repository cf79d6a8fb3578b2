#include <string>

#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
