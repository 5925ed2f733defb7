// Physics::Raycast against a raw Bullet rayTest on the same world, and the cost of CharacterController::Move.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

// A grid of boxes over a floor; rays fall straight down through it.
struct Scene {
    std::unique_ptr<Runtime> runtime;
    CharacterController* player = nullptr;
    // The runtime comes first because the objects below are created in it. Each Scene therefore
    // owns a whole engine, torn down when the benchmark function returns.
    explicit Scene(int side) {
        RuntimeOptions o;
        o.logToStderr = false;
        runtime = std::make_unique<Runtime>(o);
        auto& floor = SceneObject::Create("Floor");
        // Centred half a unit down and one unit thick, the floor has its top face at y = 0.
        floor.transform().position({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>()->size({400, 1, 400});
        for (int x = 0; x < side; ++x)
            for (int z = 0; z < side; ++z) {
                auto& b = SceneObject::Create("Box");
                // Boxes stand 3 units apart: with side 10 their x and z run from -15 to 12, with
                // side 30 from -45 to 42.
                b.transform().position({x * 3.0f - side * 1.5f, 0.5f, z * 3.0f - side * 1.5f});
                // The yaw differs from box to box (x = 1, z = 2 gives 33 degrees), so the boxes
                // don't all line up with the world axes.
                b.transform().eulerAngles({0, float(x * 7 + z * 13), 0});
                b.AddComponent<BoxCollider>();
            }
        auto& p = SceneObject::Create("Player");
        p.transform().position({0.7f, 0.1f, 0.7f});
        player = p.AddComponent<CharacterController>();
        player->center({0, 1, 0});
        // One frame passes here so that first-tick work stays out of the timed loops.
        runtime->Tick(0.02f);
    }
    Vector3 RayOrigin(int i, int side) const {
        // Depends only on i and side, so each ray benchmark casts the same sequence. 97 and 89
        // share no factor, so a pair of offsets returns only after 8633 rays. With side 10, i =
        // 100 gives x = 3/97 * 30 - 15, about -14.07, and z = 11/89 * 30 - 15, about -11.29.
        return {float(i % 97) / 97.0f * side * 3.0f - side * 1.5f, 5,
                float(i % 89) / 89.0f * side * 3.0f - side * 1.5f};
    }
};

void BM_PhysicsRaycast(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Scene scene(side);
    int i = 0, hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        // From y = 5 a length of 10 reaches y = -5, past the floor, so a ray that misses the boxes
        // still has something to hit.
        hits += Physics::Raycast(scene.RayOrigin(i++, side), kVectorDown, hit, 10, Physics::AllLayers);
        benchmark::DoNotOptimize(hit);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PhysicsRaycast)->Arg(10)->Arg(30);

// The same world, through Bullet's own closest-hit callback.
void BM_BulletRayTest(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Scene scene(side);
    btCollisionWorld* world = &PhysicsWorld::Active()->bulletWorld();
    int i = 0, hits = 0;
    for (auto _ : state) {
        const Vector3 o = scene.RayOrigin(i++, side);
        btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 10, o.z);
        // A fresh callback for each ray, because it keeps the closest fraction found so far and a
        // reused one would cut later rays short.
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world->rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitNormalWorld);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_BulletRayTest)->Arg(10)->Arg(30);

// Bullet with the flag Physics::Raycast sets (mesh back faces filtered).
void BM_BulletRayTestSameFlags(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Scene scene(side);
    btCollisionWorld* world = &PhysicsWorld::Active()->bulletWorld();
    int i = 0, hits = 0;
    for (auto _ : state) {
        const Vector3 o = scene.RayOrigin(i++, side);
        btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 10, o.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        world->rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitNormalWorld);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_BulletRayTestSameFlags)->Arg(10)->Arg(30);

void BM_CharacterControllerMove(benchmark::State& state) {
    Scene scene(10);
    // Fifty calls go one way and fifty back: i = 0 to 49 asks for 2.5 units in x and 1.5 in z, i =
    // 50 to 99 for the same in reverse.
    int i = 0;
    for (auto _ : state) {
        // Back and forth among the boxes, pressed to the floor.
        const float dir = (i++ / 50) % 2 ? -1.0f : 1.0f;
        benchmark::DoNotOptimize(scene.player->Move({0.05f * dir, -0.1f, 0.03f * dir}));
    }
}
BENCHMARK(BM_CharacterControllerMove);

}  // namespace
