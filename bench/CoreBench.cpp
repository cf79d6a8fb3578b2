// The resource cache sits on the spawn path of crops, effects and labels, and
// the two-key dictionary on every board probe: both must stay cheap.
#include <benchmark/benchmark.h>

#include "core/CResources.h"
#include "core/Dictionary.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

namespace {

// Measures three hot paths: loading a cached template, spawning and destroying an object from it,
// and probing a two-key dictionary. Both cache benchmarks clear the static cache before
// registering their template and clear it again afterwards, so neither inherits the other's
// entries.
void addTemplate(engine::Engine& engine) {
    engine.resources().addTemplate("Crop/Points", [](engine::Scene& scene) -> engine::Object& {
        return scene.createObject("Points");
    });
}

void BM_LoadCached(benchmark::State& state) {
    engine::Engine engine;
    CResources::ClearCache();
    addTemplate(engine);
    for (auto _ : state) benchmark::DoNotOptimize(CResources::Load<engine::ObjectTemplate>("Crop/Points"));
    CResources::ClearCache();
}
BENCHMARK(BM_LoadCached);

void BM_InstantiateCached(benchmark::State& state) {
    engine::Engine engine;
    CResources::ClearCache();
    addTemplate(engine);
    for (auto _ : state) {
        engine::Object* copy = CResources::Instantiate("Crop/Points", glm::vec3(1.0f));
        copy->destroy();
        // This step is inside the timed loop, so the result covers spawning, destroying and one
        // engine step of zero length.
        engine.step(0.0f);
    }
    CResources::ClearCache();
}
BENCHMARK(BM_InstantiateCached);

void BM_DictionaryProbe(benchmark::State& state) {
    Dictionary<int, int, int> fields;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) fields.Add(i, j, i * 8 + j);
    int i = 0;
    for (auto _ : state) {
        // The low three bits give the first key, the next three the second: i = 10 probes (2, 1),
        // which holds 17. Every probe hits, so Item runs each time too.
        benchmark::DoNotOptimize(fields.ContainsKey(i & 7, (i >> 3) & 7) && fields.Item(i & 7, (i >> 3) & 7));
        ++i;
    }
}
BENCHMARK(BM_DictionaryProbe);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::instance().setStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
