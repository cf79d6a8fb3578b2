// Cost of the tween system against tweeny (Debian's libtweeny-dev) on the same
// workloads: 10,000 running tweens, one float or one 3D position each.
// Like for like: callback against callback (BM_Ours_Float / BM_Tweeny_Float,
// BM_Ours_Vec3Value / BM_Tweeny_Vec3Value) and typed against typed
// (BM_Ours_FloatRaw / BM_Tweeny_FloatRaw: a float written each step).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include <tweeny/tweeny.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenManager.h"

namespace {
std::uint64_t g_allocations = 0;
}  // namespace

// Counts every heap allocation, so the benchmarks can show that a step (and
// starting a tween with a small capture) allocates nothing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameMs = 16;
// Long enough that nothing ends while the benchmark runs.
constexpr float kLong = 1.0e5f;
constexpr std::uint32_t kLongMs = 100000000;

void reportPerTween(benchmark::State& state, std::uint64_t allocationsBefore) {
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["ns_per_tween"] = benchmark::Counter(double(state.iterations()) * kTweens,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = double(g_allocations - allocationsBefore) / double(state.iterations());
}

void BM_Ours_Float(benchmark::State& state) {
    engine::Engine e;
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        e.tweens().value(0.0f, 1.0f, kLong, [v = &values[i]](float f) { *v = f; }).setId(engine::TweenId(std::uint64_t(i)));
    }
    const std::uint64_t before = g_allocations;
    for (auto _ : state) {
        e.tweens().update(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    reportPerTween(state, before);
}

// Typed targets: a raw float, and a float inside a component held by handle
// (one component per tween, the worst case for the owner check).
void BM_Ours_FloatRaw(benchmark::State& state) {
    engine::Engine e;
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) e.tweens().to(values[i], 1.0f, kLong);
    const std::uint64_t before = g_allocations;
    for (auto _ : state) {
        e.tweens().update(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    reportPerTween(state, before);
}

class Level final : public engine::Component {
public:
    float value = 0.0f;
};

void BM_Ours_FloatComponent(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < kTweens; ++i) {
        Level& level = e.scene().createObject("level").addComponent<Level>();
        e.tweens().to(level, level.value, 1.0f, kLong);
    }
    const std::uint64_t before = g_allocations;
    for (auto _ : state) e.tweens().update(kFrame);
    reportPerTween(state, before);
}

void BM_Tweeny_Float(benchmark::State& state) {
    std::vector<float> values(kTweens);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        tweens.push_back(tweeny::from(0.0f).to(1.0f).during(kLongMs).via(tweeny::easing::quadraticOut).onStep([v](float f) {
            *v = f;
            return false;
        }));
    }
    const std::uint64_t before = g_allocations;
    for (auto _ : state) {
        for (auto& t : tweens) t.step(kFrameMs);
        benchmark::DoNotOptimize(values.data());
    }
    reportPerTween(state, before);
}

// Tweeny's typed form: no callback, each step returns the value and the
// caller stores it (like for like with a typed target of ours, BM_Ours_FloatRaw).
void BM_Tweeny_FloatRaw(benchmark::State& state) {
    std::vector<float> values(kTweens);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        tweens.push_back(tweeny::from(0.0f).to(1.0f).during(kLongMs).via(tweeny::easing::quadraticOut));
    }
    const std::uint64_t before = g_allocations;
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) values[std::size_t(i)] = tweens[std::size_t(i)].step(kFrameMs);
        benchmark::DoNotOptimize(values.data());
    }
    reportPerTween(state, before);
}

void BM_Ours_Vec3Value(benchmark::State& state) {
    engine::Engine e;
    std::vector<glm::vec3> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        e.tweens().value(glm::vec3(0), glm::vec3(1, 2, 3), kLong, [v = &values[i]](const glm::vec3& p) { *v = p; });
    }
    const std::uint64_t before = g_allocations;
    for (auto _ : state) {
        e.tweens().update(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    reportPerTween(state, before);
}

void BM_Tweeny_Vec3Value(benchmark::State& state) {
    std::vector<glm::vec3> values(kTweens);
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        glm::vec3* v = &values[i];
        tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                             .to(1.0f, 2.0f, 3.0f)
                             .during(kLongMs)
                             .via(tweeny::easing::quadraticOut)
                             .onStep([v](float x, float y, float z) {
                                 *v = {x, y, z};
                                 return false;
                             }));
    }
    const std::uint64_t before = g_allocations;
    for (auto _ : state) {
        for (auto& t : tweens) t.step(kFrameMs);
        benchmark::DoNotOptimize(values.data());
    }
    reportPerTween(state, before);
}

// The floor of the callback form: no tween at all, only 10,000 calls of a
// setter kept the way a value tween keeps it (one std::function each, taking
// the vec4 and handing the float on). Ours per tween-step is this plus the
// step; tweeny's callback form pays its own std::function call too.
void BM_Floor_SetterCalls(benchmark::State& state) {
    std::vector<float> values(kTweens);
    std::vector<std::function<void(const glm::vec4&)>> setters;
    setters.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        auto f = [v = &values[std::size_t(i)]](float x) { *v = x; };
        setters.emplace_back([f](const glm::vec4& v) { f(v.x); });
    }
    glm::vec4 value(0.5f);
    const std::uint64_t before = g_allocations;
    for (auto _ : state) {
        for (auto& set : setters) set(value);
        benchmark::DoNotOptimize(values.data());
        value.x += 1e-7f;
    }
    reportPerTween(state, before);
}

// Real scene transforms: the world position is written through Transform.
std::vector<engine::Object*> makeObjects(engine::Engine& e) {
    std::vector<engine::Object*> objects;
    objects.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) objects.push_back(&e.scene().createObject("o"));
    return objects;
}

void BM_Ours_MoveTransform(benchmark::State& state) {
    engine::Engine e;
    auto objects = makeObjects(e);
    for (auto* o : objects) e.tweens().moveTo(o->transform(), {1, 2, 3}, kLong).setId(*o);
    const std::uint64_t before = g_allocations;
    for (auto _ : state) e.tweens().update(kFrame);
    reportPerTween(state, before);
}

void BM_Tweeny_MoveTransform(benchmark::State& state) {
    engine::Engine e;
    auto objects = makeObjects(e);
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(kTweens);
    for (auto* o : objects) {
        engine::Transform* t = &o->transform();
        const glm::vec3 p = t->position();
        tweens.push_back(tweeny::from(p.x, p.y, p.z)
                             .to(1.0f, 2.0f, 3.0f)
                             .during(kLongMs)
                             .via(tweeny::easing::quadraticOut)
                             .onStep([t](float x, float y, float z) {
                                 t->setPosition({x, y, z});
                                 return false;
                             }));
    }
    const std::uint64_t before = g_allocations;
    for (auto _ : state) {
        for (auto& t : tweens) t.step(kFrameMs);
    }
    reportPerTween(state, before);
}

// Kill one identity among 10,000 running tweens, then start it again so the
// count stays put. Reported per kill + start pair; the lookup alone below.
void BM_Ours_KillByIdAndRestart(benchmark::State& state) {
    engine::Engine e;
    std::vector<float> values(kTweens);
    auto start = [&](int i) {
        e.tweens().value(0.0f, 1.0f, kLong, [v = &values[i]](float f) { *v = f; }).setId(engine::TweenId(std::uint64_t(i)));
    };
    for (int i = 0; i < kTweens; ++i) start(i);
    e.tweens().update(kFrame);
    const std::uint64_t before = g_allocations;
    int i = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.tweens().kill(engine::TweenId(std::uint64_t(i))));
        start(i);
        i = (i + 7919) % kTweens;
        if ((++n & 4095) == 0) {
            // The start-order list keeps the killed entries until a frame compacts it.
            state.PauseTiming();
            e.tweens().update(0.0f);
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_pair"] = double(g_allocations - before) / double(state.iterations());
}

// Kill alone: 1,000 scattered identities out of 10,000 running per round,
// restored with the timer stopped.
void BM_Ours_KillById(benchmark::State& state) {
    engine::Engine e;
    std::vector<float> values(kTweens);
    auto start = [&](int i) {
        e.tweens().value(0.0f, 1.0f, kLong, [v = &values[i]](float f) { *v = f; }).setId(engine::TweenId(std::uint64_t(i)));
    };
    for (int i = 0; i < kTweens; ++i) start(i);
    constexpr int kKills = 1000;
    for (auto _ : state) {
        for (int k = 0, i = 0; k < kKills; ++k, i = (i + 7919) % kTweens) {
            benchmark::DoNotOptimize(e.tweens().kill(engine::TweenId(std::uint64_t(i))));
        }
        state.PauseTiming();
        for (int k = 0, i = 0; k < kKills; ++k, i = (i + 7919) % kTweens) start(i);
        e.tweens().update(0.0f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kKills);
    state.counters["ns_per_kill"] = benchmark::Counter(double(state.iterations()) * kKills,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Ours_IsTweeningLookup(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < kTweens; ++i) e.tweens().value(0.0f, 1.0f, kLong, [](float) {}).setId(engine::TweenId(std::uint64_t(i)));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.tweens().isTweening(engine::TweenId(std::uint64_t(i))));
        i = (i + 7919) % (2 * kTweens);  // half hits, half misses
    }
}

// Starting a tween with a `this`-sized completion capture, in steady state.
void BM_Ours_StartAndEnd(benchmark::State& state) {
    engine::Engine e;
    auto& o = e.scene().createObject("o");
    int completed = 0;
    int* counter = &completed;
    const std::uint64_t before = g_allocations;
    std::int64_t n = 0;
    for (auto _ : state) {
        e.tweens().moveTo(o.transform(), {1, 0, 0}, 0.0f).setEase(engine::Ease::OutBack).onComplete([counter] { ++*counter; });
        if ((++n & 255) == 0) e.tweens().update(kFrame);  // completes them all
    }
    state.counters["allocs_per_start"] = double(g_allocations - before) / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_Ours_Float);
BENCHMARK(BM_Ours_FloatRaw);
BENCHMARK(BM_Ours_FloatComponent);
BENCHMARK(BM_Tweeny_Float);
BENCHMARK(BM_Tweeny_FloatRaw);
BENCHMARK(BM_Ours_Vec3Value);
BENCHMARK(BM_Tweeny_Vec3Value);
BENCHMARK(BM_Floor_SetterCalls);
BENCHMARK(BM_Ours_MoveTransform);
BENCHMARK(BM_Tweeny_MoveTransform);
BENCHMARK(BM_Ours_KillByIdAndRestart);
BENCHMARK(BM_Ours_KillById);
BENCHMARK(BM_Ours_IsTweeningLookup);
BENCHMARK(BM_Ours_StartAndEnd);

BENCHMARK_MAIN();
