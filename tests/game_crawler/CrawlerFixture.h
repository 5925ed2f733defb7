/*
 * Provides a fixture that assembles a complete crawling monster from its engine parts and then
 * hands those parts to the behaviour under test. The player state, music, scare meter and clips
 * come from the base fixture, so the monster and the checks look at the same objects. Assembly
 * takes place inside one build scope, and a test's own changes are applied last.
 */
#pragma once
// A crawling monster wired as the chase core's tests wire theirs, on the same
// floor and player, with speeds far enough apart to tell the rules apart.

#include <functional>
#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/CrawlingMonsterBehavior.h"
#include "game_monster/MonsterFixture.h"

namespace crawler_test {

using engine::Vector3;
using game::CrawlingMonsterBehavior;
using States = CrawlingMonsterBehavior::States;

class CrawlerTest : public monster_test::MonsterTest {
protected:
    // Each speed is at most half of the one before it, so a measured speed points to a single
    // rule.
    static constexpr float kCatchUp = 6, kWalk = 3, kSlow = 1.5f, kClose = 0.5f;
    const game::FlashLight::LightProfile closeLight{0.3f, 0.4f};

    /// The crawler: every reference wired, a kinematic body so it enters volumes;
    /// setup changes fields before it wakes.
    CrawlingMonsterBehavior& MakeCrawler(Vector3 at, const std::function<void(CrawlingMonsterBehavior&)>& setup = {},
                                         const std::string& name = "Crawler") {
        // The scope lasts until the function returns, after setup has run, so setup works on
        // components that are not awake yet.
        engine::BuildScope scope;
        auto& obj = Make(name);
        obj.transform().position(at);
        auto* agent = obj.AddComponent<engine::NavMeshAgent>();
        auto controller = std::make_shared<engine::AnimatorController>();
        // The parameter's name has to match the walkingBool set below, which refers to it by that
        // string.
        controller->AddBool("walking", false);
        controller->AddState("idle", nullptr);
        auto* animator = obj.AddComponent<engine::Animator>();
        animator->runtimeAnimatorController(controller);
        auto* source = obj.AddComponent<engine::AudioSource>();
        source->playOnAwake(false);
        source->spatialBlend(1);
        auto* scream = obj.AddComponent<game::ScreamBehavior>();
        scream->profile.clip = Clip("scream", 2);
        // Equal minimum and maximum leave no random spread, so volume and pitch are known exactly.
        scream->profile.volumeMin = scream->profile.volumeMax = 1;
        scream->profile.pitchMin = scream->profile.pitchMax = 1;
        scream->screamDuration = game::Timer(1);
        auto* body = obj.AddComponent<engine::Rigidbody>();
        // A kinematic body is not moved by forces, which leaves the monster's movement to the
        // agent.
        body->isKinematic(true);
        body->useGravity(false);
        auto* capsule = obj.AddComponent<engine::CapsuleCollider>();
        capsule->center({0, 1, 0});
        auto& look = Make("LookTarget", &obj.transform());
        // As a child it follows the monster at 1.5 above its origin: a crawler at (4, 0, 2) is
        // looked at near (4, 1.5, 2).
        look.transform().localPosition({0, 1.5f, 0});
        auto* lookTarget = look.AddComponent<game::CameraTarget>();
        lookTarget->pState = state;

        auto& m = *obj.AddComponent<CrawlingMonsterBehavior>();
        m.agent = agent;
        m.screamBehavior = scream;
        m.animator = animator;
        m.walkingBool = "walking";
        m.musicHandler = music;
        m.scareMeter = scare;
        m.chaseMusic = chaseMusic;
        m.rollInDur = 1;
        m.walkSpeed = kWalk;
        m.minVolumeDistance = 10;
        m.pathRefreshTime = game::Timer(0.1f);
        m.lookTarget = lookTarget;
        // The distances in this block nest as 1, 2, 5 and 10, so a test can place the player
        // inside one limit and outside the next.
        m.killDist = 1;
        m.maxDistance = 10;
        m.catchUpSpeed = kCatchUp;
        m.slowingDistance = 5;
        m.slowMinDistance = 2;
        m.slowSpeed = kSlow;
        m.closeQuaterSpeed = kClose;
        m.slowChaseTime = game::Timer(0.25f);
        m.closeQuarterLighting = closeLight;
        // Runs after the defaults, so a test's values win. An empty function is skipped because
        // calling it would throw.
        if (setup) setup(m);
        return m;
    }

    /// The player's death has begun: its death music is on.
    bool Killed() const { return lifeMusic->musicClip == killMusic; }
};

}  // namespace crawler_test
