// Ray casts and a physics step through our layer, side by side with raw Bullet
// on an equivalent world in the same binary.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Starts above the centre field: with boxes 0.2 high at y = 0, the ray meets the top of row 3,
// column 3 at y = 0.1, after 4.9 units.
const Ray kStraightDown{{3.0f, 5.0f, 3.0f}, {0.0f, -1.0f, 0.0f}};
// Aimed at the same box from outside the grid's corner: adding the unnormalised (4, -3.9, 4) to
// the origin gives (3, 0.1, 3), the middle of its top face, about 6.87 units away. It stays above
// the other boxes until then.
const Ray kSlanted{{-1.0f, 4.0f, -1.0f}, glm::normalize(glm::vec3(4.0f, -3.9f, 4.0f))};

// A raw Bullet world that we own, torn down in the right order.
struct RawWorld {
    // Declaration order matters: the world keeps pointers to the four members before it, and
    // members are destroyed in reverse, so it goes before them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bodies point at their shapes without owning them, so shapes are declared first and outlive
    // the bodies.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    btRigidBody& add(std::unique_ptr<btCollisionShape> shape, const btVector3& at, float mass) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 makes a Bullet body static, and its inertia stays zero.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        // With no motion state, the body takes its starting place from here, so this must be set
        // before the body is built.
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        shapes.push_back(std::move(shape));
        // The reference survives later growth of the vector, which moves the pointers and not the
        // bodies.
        return *bodies.back();
    }
    // Runs before any member is destroyed, so the world lets go of each body while both still
    // exist.
    ~RawWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

void buildGrid(Engine& engine) {
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            Object& o = engine.scene().createObject("field");
            o.transform().setPosition({float(c), 0.0f, float(r)});
            o.addComponent<BoxCollider>().setSize({0.9f, 0.2f, 0.9f});
        }
    }
}

void buildRawGrid(RawWorld& raw) {
    for (int r = 0; r < 7; ++r) {
        // btBoxShape takes half extents: 0.45 x 0.1 x 0.45 is the 0.9 x 0.2 x 0.9 box of
        // buildGrid.
        for (int c = 0; c < 7; ++c) raw.add(std::make_unique<btBoxShape>(btVector3(0.45f, 0.1f, 0.45f)), btVector3(c, 0, r), 0);
    }
}

void raycastOurs(benchmark::State& state, const Ray& ray) {
    Engine engine;
    buildGrid(engine);
    RaycastHit hit;
    // Checked once ahead of the loop, which also keeps any first-query cost out of the timing.
    // After an error here the loop runs no iterations.
    if (!engine.physics().raycast(ray, hit)) state.SkipWithError("the ray missed");
    for (auto _ : state) {
        bool found = engine.physics().raycast(ray, hit);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(hit);
    }
}

void raycastRaw(benchmark::State& state, const Ray& ray) {
    RawWorld raw;
    buildRawGrid(raw);
    // Nothing steps this world, so the bounds the ray test relies on are refreshed by hand.
    raw.world.updateAabbs();
    const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
    // Bullet wants two end points; 100 units reaches well past both hits.
    const glm::vec3 end = ray.origin + ray.direction * 100.0f;
    const btVector3 to(end.x, end.y, end.z);
    for (auto _ : state) {
        // Made anew for each cast, because the callback keeps the closest fraction so far and
        // would cut the next ray short.
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        raw.world.rayTest(from, to, callback);
        benchmark::DoNotOptimize(callback.m_closestHitFraction);
        if (!callback.hasHit()) state.SkipWithError("the ray missed");
    }
}

void BM_RaycastOurs_StraightDown(benchmark::State& s) { raycastOurs(s, kStraightDown); }
void BM_RaycastRaw_StraightDown(benchmark::State& s) { raycastRaw(s, kStraightDown); }
void BM_RaycastOurs_Slanted(benchmark::State& s) { raycastOurs(s, kSlanted); }
void BM_RaycastRaw_Slanted(benchmark::State& s) { raycastRaw(s, kSlanted); }

// 200 static boxes as a 20 x 10 floor, 30 balls resting on it, all kept awake.
constexpr int kStaticX = 20, kStaticZ = 10, kBallsX = 6, kBallsZ = 5;

void BM_StepOurs_30Dynamic200Static(benchmark::State& state) {
    Engine engine;
    for (int x = 0; x < kStaticX; ++x) {
        for (int z = 0; z < kStaticZ; ++z) {
            Object& o = engine.scene().createObject("floor");
            o.transform().setPosition({float(x), 0.0f, float(z)});
            o.addComponent<BoxCollider>();
        }
    }
    std::vector<Rigidbody*> balls;
    for (int x = 0; x < kBallsX; ++x) {
        for (int z = 0; z < kBallsZ; ++z) {
            Object& o = engine.scene().createObject("ball");
            // Every x ends in .5, on the seam between two unit boxes, and each ball starts 0.1
            // above the floor's top at 0.5.
            o.transform().setPosition({1.5f + 3.0f * x, 1.0f, 1.0f + 2.0f * z});
            o.addComponent<SphereCollider>().setRadius(0.4f);
            balls.push_back(&o.addComponent<Rigidbody>());
        }
    }
    PhysicsWorld& world = engine.physics();
    // One simulated second lets the balls drop and settle before timing starts.
    for (int i = 0; i < 50; ++i) world.physicsStep(0.02f);
    for (auto _ : state) {
        // A sleeping ball would make the step cheaper, so all are woken each time; these calls are
        // part of the measured time.
        for (Rigidbody* b : balls) b->wakeUp();
        world.physicsStep(0.02f);
    }
}

void stepRaw(benchmark::State& state, bool forceAabbs) {
    RawWorld raw;
    // True recomputes the bounds of all 230 bodies every step; false leaves out the inactive ones,
    // here the static floor.
    raw.world.setForceUpdateAllAabbs(forceAabbs);
    for (int x = 0; x < kStaticX; ++x) {
        for (int z = 0; z < kStaticZ; ++z) raw.add(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), btVector3(x, 0, z), 0);
    }
    for (int x = 0; x < kBallsX; ++x) {
        for (int z = 0; z < kBallsZ; ++z) {
            btRigidBody& b = raw.add(std::make_unique<btSphereShape>(0.4f), btVector3(1.5f + 3.0f * x, 1.0f, 1.0f + 2.0f * z), 1);
            b.setActivationState(DISABLE_DEACTIVATION);
        }
    }
    // Zero substeps makes Bullet advance by exactly 0.02 s in one step, instead of splitting time
    // into its default 1/60 s ticks.
    for (int i = 0; i < 50; ++i) raw.world.stepSimulation(0.02f, 0);
    for (auto _ : state) raw.world.stepSimulation(0.02f, 0);
}

void BM_StepRaw_30Dynamic200Static(benchmark::State& s) { stepRaw(s, true); }
void BM_StepRaw_30Dynamic200Static_NoForcedAabbs(benchmark::State& s) { stepRaw(s, false); }

}  // namespace

// Ends as an open call chain, so a line below can add another Unit, which replaces the
// nanoseconds.
#define HARVEST_BENCH(fn) BENCHMARK(fn)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond)
HARVEST_BENCH(BM_RaycastOurs_StraightDown);
HARVEST_BENCH(BM_RaycastRaw_StraightDown);
HARVEST_BENCH(BM_RaycastOurs_Slanted);
HARVEST_BENCH(BM_RaycastRaw_Slanted);
HARVEST_BENCH(BM_StepOurs_30Dynamic200Static)->Unit(benchmark::kMicrosecond);
HARVEST_BENCH(BM_StepRaw_30Dynamic200Static)->Unit(benchmark::kMicrosecond);
HARVEST_BENCH(BM_StepRaw_30Dynamic200Static_NoForcedAabbs)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Logging is switched off before any benchmark runs, the reason main is written out here.
    Log::instance().setStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
