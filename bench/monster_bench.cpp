// The chase core's per-frame cost: many chasers refreshing their paths to a
// moving player over a baked floor, music and fear following the distance.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/MonsterBehavior.h"
#include "game/player/PlayerMovement.h"

namespace {

// Adds a path refresh to the base monster's frame step, so that a plain MonsterBehavior can be
// measured while chasing.
class BenchMonster : public game::MonsterBehavior {
    ENGINE_TYPE(BenchMonster)
public:
    void Update() override {
        MonsterBehavior::Update();
        // Tested after the base step, so it uses the value of isActive which that step leaves
        // behind.
        if (isActive) UpdatePath();
    }
};

void BM_MonsterChaseFrame(benchmark::State& st) {
    engine::RuntimeOptions options;
    options.logToStderr = false;
    // Reads as empty and discards writes, so settings saved on the machine cannot sway the
    // timings.
    options.settingsPath = "/dev/null";
    engine::Runtime runtime(options);
    auto music = std::make_shared<game::MusicSoundHandler>();
    auto scare = std::make_shared<game::ObjectFloat>();
    auto& level = engine::SceneObject::Create("Level");
    level.AddComponent<engine::NavMeshSource>();
    auto& floor = engine::SceneObject::Create("Floor", &level.transform());
    // The box is 0.2 thick and centred at -0.1, which puts its top at y = 0, where the monsters
    // and the player are placed.
    floor.transform().position({0, -0.1f, 0});
    floor.AddComponent<engine::BoxCollider>()->size({60, 0.2f, 60});
    auto& player = engine::SceneObject::Create("Player");
    // Disabled so that the benchmark loop alone moves the player.
    player.AddComponent<game::PlayerMovement>()->enabled(false);

    auto controller = std::make_shared<engine::AnimatorController>();
    // The name must match the walkingBool given to each monster below.
    controller->AddBool("walking", false);
    controller->AddState("idle", nullptr);
    const int count = static_cast<int>(st.range(0));
    for (int i = 0; i < count; ++i) {
        engine::BuildScope scope;
        auto& obj = engine::SceneObject::Create("Monster");
        // Rows of 20, 2.5 apart on x and 5 apart on z. Monster 45 has column 5 and row 2, so it
        // starts at x = -12.5, z = -15.
        obj.transform().position(
            {-25.0f + 2.5f * static_cast<float>(i % 20), 0, -25.0f + 5.0f * static_cast<float>(i / 20)});
        auto* m = obj.AddComponent<BenchMonster>();
        m->agent = obj.AddComponent<engine::NavMeshAgent>();
        auto* anim = obj.AddComponent<engine::Animator>();
        anim->runtimeAnimatorController(controller);
        m->animator = anim;
        m->walkingBool = "walking";
        m->musicHandler = music;
        m->scareMeter = scare;
        m->walkSpeed = 3;
        m->minVolumeDistance = 20;
        // Ten frames of 0.02 fit in this interval, so the mean frame time blends frames that
        // refresh paths with frames that do not.
        m->pathRefreshTime = game::Timer(0.2f);
    }
    runtime.Tick(0.02f);
    float t = 0;
    for (auto _ : st) {
        t += 0.02f;
        // Moved before the tick so the frame chases the new place. Radius 10 at one radian per
        // second is a speed of 10 against a walkSpeed of 3, so the target keeps moving away.
        player.transform().position({10 * std::sin(t), 0, 10 * std::cos(t)});  // the player circles
        runtime.Tick(0.02f);
    }
    st.SetItemsProcessed(st.iterations() * count);
}
BENCHMARK(BM_MonsterChaseFrame)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
