#pragma once
// Scene pieces the monster tests share: a walkable floor baked from box
// colliders, a player (life handler, optional flashlight), and a chasing
// monster with its agent, animator, scream voice and look target.

#include <functional>
#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/audio/MusicSoundHandler.h"
#include "game/core/ObjectFloat.h"
#include "game/core/PlayerState.h"
#include "game/enemies/MonsterBehavior.h"
#include "game/enemies/ScreamBehavior.h"
#include "game/player/CameraTarget.h"
#include "game/player/PlayerLifeHandler.h"
#include "game/player/PlayerMovement.h"

#include "GameTest.h"
#include "game_flow/FlowFixture.h"

namespace monster_test {

using engine::Vector3;

/// A concrete chaser as the game's monsters are: while active it refreshes its
/// path after the core's update. The core's protected steps are opened for the tests.
class TestMonster : public game::MonsterBehavior {
    ENGINE_TYPE(TestMonster)
public:
    using MonsterBehavior::DimPlayerLight;
    using MonsterBehavior::GetMusicVolume;
    using MonsterBehavior::isAtDestination;
    using MonsterBehavior::StabKill;
    using MonsterBehavior::StartKill;
    using MonsterBehavior::UpdatePath;

    void Update() override {
        MonsterBehavior::Update();
        if (isActive) UpdatePath();
    }
};

class MonsterTest : public testing_support::GameTest {
protected:
    std::shared_ptr<game::MusicSoundHandler> music = std::make_shared<game::MusicSoundHandler>();
    std::shared_ptr<game::MusicSoundHandler> lifeMusic = std::make_shared<game::MusicSoundHandler>();
    std::shared_ptr<game::ObjectFloat> scare = std::make_shared<game::ObjectFloat>(-1.0f);
    std::shared_ptr<game::PlayerState> state = std::make_shared<game::PlayerState>();
    std::shared_ptr<engine::AudioClip> chaseMusic = Clip("chase", 30);
    std::shared_ptr<engine::AudioClip> killMusic = Clip("kill", 10);

    void SetUp() override {
        GameTest::SetUp();
        state->ResetState();
    }

    /// A 40 x 40 floor (top at y = 0, centred on the origin) under a nav mesh marker,
    /// with an optional wall along x = 0 from z = -20 to wallEnd.
    void Floor(float wallEnd = -20) {
        auto& root = Make("Level");
        root.AddComponent<engine::NavMeshSource>();
        auto& floor = Make("Floor", &root.transform());
        floor.transform().position({0, -0.1f, 0});
        floor.AddComponent<engine::BoxCollider>()->size({40, 0.2f, 40});
        if (wallEnd > -20) {
            auto& wall = Make("Wall", &root.transform());
            wall.transform().position({0, 1.5f, (wallEnd - 20) / 2});
            wall.AddComponent<engine::BoxCollider>()->size({0.4f, 3, wallEnd + 20});
        }
    }

    /// The player: a disabled PlayerMovement (so the monster can find it) and the life
    /// handler on an active child "Body"; a flashlight on a child when asked.
    engine::SceneObject& MakePlayer(Vector3 at, bool withFlashLight = false) {
        engine::BuildScope scope;
        auto& player = Make("Player");
        player.transform().position(at);
        player.AddComponent<game::PlayerMovement>()->enabled(false);
        auto& body = Make("Body", &player.transform());
        auto* life = body.AddComponent<game::PlayerLifeHandler>();
        life->musicHandler = lifeMusic;
        life->killMusic = killMusic;
        if (withFlashLight) {
            auto& obj = Make("FlashLight", &player.transform());
            auto* light = obj.AddComponent<engine::Light>();
            light->intensity(2);
            light->range(10);
            obj.AddComponent<engine::Animator>()->runtimeAnimatorController(flow_test::FlashLightController());
            auto* flash = obj.AddComponent<game::FlashLight>();
            flash->lightSource = light;
            flash->powerOnString = "powerOn";
        }
        return player;
    }

    /// How a chaser differs from kind to kind; the rest is wired the same for all.
    struct ChaserParts {
        float screamSeconds = 1;
        float pathRefresh = 0.5f;
        float walkSpeed = 3;
        bool spatialVoice = true;     ///< The voice is heard in 3-D.
        bool walkMultiplier = false;  ///< The animator also has the "walkMult" float.
        /// Components the kind adds to the monster's object before the behaviour.
        std::function<void(engine::SceneObject&)> extraComponents;
    };

    /// A chaser of type M on a new object: its agent, an animator with the "walking"
    /// flag, a voice and scream, a look target, and the shared assets. The caller holds
    /// the build scope, so it may change fields before the chaser wakes.
    template <typename M>
    M& MakeChaser(Vector3 at, const std::string& name, const ChaserParts& parts) {
        auto& obj = Make(name);
        obj.transform().position(at);
        auto* agent = obj.AddComponent<engine::NavMeshAgent>();
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddBool("walking", false);
        if (parts.walkMultiplier) controller->AddFloat("walkMult", 0);
        controller->AddState("idle", nullptr);
        auto* animator = obj.AddComponent<engine::Animator>();
        animator->runtimeAnimatorController(controller);
        auto* source = obj.AddComponent<engine::AudioSource>();
        source->playOnAwake(false);
        if (parts.spatialVoice) source->spatialBlend(1);
        auto* scream = obj.AddComponent<game::ScreamBehavior>();
        scream->profile.clip = Clip("scream", 2);
        scream->profile.volumeMin = scream->profile.volumeMax = 1;
        scream->profile.pitchMin = scream->profile.pitchMax = 1;
        scream->screamDuration = game::Timer(parts.screamSeconds);
        if (parts.extraComponents) parts.extraComponents(obj);
        auto& look = Make("LookTarget", &obj.transform());
        look.transform().localPosition({0, 1.5f, 0});
        auto* target = look.AddComponent<game::CameraTarget>();
        target->pState = state;

        auto& m = *obj.AddComponent<M>();
        m.agent = agent;
        m.screamBehavior = scream;
        m.animator = animator;
        m.walkingBool = "walking";
        m.musicHandler = music;
        m.scareMeter = scare;
        m.chaseMusic = chaseMusic;
        m.rollInDur = 1;
        m.walkSpeed = parts.walkSpeed;
        m.minVolumeDistance = 10;
        m.pathRefreshTime = game::Timer(parts.pathRefresh);
        m.lookTarget = target;
        return m;
    }

    /// The monster, every reference wired; setup changes fields before it wakes.
    TestMonster& MakeMonster(Vector3 at, const std::function<void(TestMonster&)>& setup = {},
                             const std::string& name = "Monster") {
        engine::BuildScope scope;
        auto& m = MakeChaser<TestMonster>(at, name, {});
        m.minVolume = 0.1f;
        m.maxVolume = 0.9f;
        if (setup) setup(m);
        return m;
    }

    static game::ScreamBehavior& Scream(TestMonster& m) { return *m.screamBehavior; }
    static engine::AudioSource& Voice(TestMonster& m) { return *m.screamBehavior->source; }
    static bool Walking(TestMonster& m) { return m.animator->GetBool("walking"); }
};

}  // namespace monster_test
