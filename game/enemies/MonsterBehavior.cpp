/*
 * Runs the shared hunt: a start-up routine waits for the level, resolves the target and activates
 * the monster, after which the per-frame update turns distance into music volume and fear and
 * drives the walking flag. isActive gates the music part and is what activation, deactivation and
 * the kill switch. Derived monsters call UpdatePath, DimPlayerLight and StartKill from their own
 * state machines. References are fetched again at each use, and a missing one is reported while
 * the remaining steps go on.
 */
#include "game/enemies/MonsterBehavior.h"

#include <functional>
#include <utility>

#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerLifeHandler.h"
#include "game/player/PlayerMovement.h"

namespace game {

ENGINE_MESSAGES(MonsterBehavior) {
    m.Op("ToggleMonsterActive", &MonsterBehavior::ToggleMonsterActive)
        .Op("SetMonsterActive", &MonsterBehavior::SetMonsterActive)
        .Op("SetMonsterInActive", &MonsterBehavior::SetMonsterInActive)
        .Op("SetSpeed", &MonsterBehavior::SetSpeed);
}

namespace {

// How far from a waypoint the walkable mesh is searched, metres.
constexpr float kWaypointReach = 4;

// Runs its action when the routine's frame goes, also when the routine is
// stopped or its owner dies mid-wait.
class ScopeExit {
public:
    // The action must hold copies or handles rather than references to routine locals declared
    // after this object, since those are destroyed before it runs.
    explicit ScopeExit(std::function<void()> fn) : fn_(std::move(fn)) {}
    ~ScopeExit() {
        if (fn_) fn_();
    }
    // A copy would run the same action a second time, so copying is ruled out.
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> fn_;
};

}  // namespace

// The destructor is pure virtual to keep the class abstract, yet derived destructors still call
// it, so it needs this body.
MonsterBehavior::~MonsterBehavior() = default;

// StartUp is virtual, so an override runs here; PatrolMonsterBehavior's awaits this version first
// and then sets its own destination.
void MonsterBehavior::Start() { StartRoutine(StartUp()); }

engine::Routine MonsterBehavior::StartUp() {
    // The level's player exists only once the level has loaded. A scene played
    // without any manager goes on at once (none is made on demand: it would outlive the scene).
    auto levelReady = [] {
        // Instance can still be null while a manager already sits in the scene, so the scene is
        // searched before concluding that there is nothing to wait for.
        LevelManager* manager = LevelManager::Instance();
        if (!manager) manager = engine::FindObjectOfType<LevelManager>();
        return !manager || manager->fullyLoaded();
    };
    while (!levelReady()) co_await engine::NextFrame();

    if (!target) {
        if (PlayerMovement* player = engine::FindObjectOfType<PlayerMovement>()) target = &player->transform();
        else ReportMissing("target", "it hunts nothing (no PlayerMovement in the loaded scenes)");
    }
    // Pushes the configured walkSpeed to the agent, and does so before the early return so that
    // monsters placed active get it too.
    SetSpeed(walkSpeed);
    // Also taken when SetMonsterActive was called during the wait for the level; the scream, first
    // destination and music change below are then skipped.
    if (isActive) co_return;

    isActive = true;
    if (screamOnActive) {
        if (ScreamBehavior* scream = screamBehavior.Get()) scream->Scream();
        else ReportMissing("screamBehavior", "it does not scream");
    }
    if (engine::Transform* t = target.Get()) SetAgentTarget(t->position());
    // The music starts at volume 0; Update raises it by distance once musicStartDelay has ended.
    if (musicHandler) musicHandler->SetMusic(chaseMusic, 0, rollInDur);
    else ReportMissing("musicHandler", "the chase music does not change");
}

void MonsterBehavior::Update() {
    // The short circuit leaves the delay timer untouched while the monster is inactive.
    if (isActive && musicStartDelay.CheckUpdateTimer()) {
        if (target) {
            // One value feeds both outputs, so the fear value is also held within
            // minVolume..maxVolume.
            const float v = GetMusicVolume();
            if (scareMeter) scareMeter->SetValue(v);
            else ReportMissing("scareMeter", "the fear value does not follow it");
            if (musicHandler) musicHandler->SetVolume(v);
            else ReportMissing("musicHandler", "the chase music does not follow it");
        } else {
            ReportMissing("target", "the chase music does not follow it");
        }
    }

    engine::Animator* anim = animator.Get();
    if (!anim) {
        ReportMissing("animator", "the walking animation is not driven");
        return;
    }
    const engine::NavMeshAgent* a = agent.Get();
    // Without an agent the flag is written as false, so the animator does not stay in its walk.
    anim->SetBool(walkingBool, a && a->remainingDistance() > stopDist && !a->isStopped());
}

void MonsterBehavior::ToggleMonsterActive(bool active) {
    if (active) SetMonsterActive();
    else SetMonsterInActive();
}

// Neither sets a destination nor changes the music: the agent resumes towards whatever destination
// it had.
void MonsterBehavior::SetMonsterActive() {
    gameObject().SetActive(true);
    isActive = true;
    if (engine::NavMeshAgent* a = agent.Get()) a->isStopped(false);
    else ReportMissing("agent", "it does not move");
}

// The object itself stays active, so Update keeps running and clears the walking flag. Clearing
// isActive also stops Update from setting the volume against the roll to 0 started below.
void MonsterBehavior::SetMonsterInActive() {
    isActive = false;
    if (engine::NavMeshAgent* a = agent.Get()) a->isStopped(true);
    else ReportMissing("agent", "it does not move");
    if (musicHandler) musicHandler->SetMusic(chaseMusic, 0, rollInDur);
    else ReportMissing("musicHandler", "the chase music does not change");
}

// Overwrites the configured walkSpeed, so the earlier value is lost. PatrolMonsterBehavior sets
// its sprint speed on the agent directly and leaves walkSpeed alone.
void MonsterBehavior::SetSpeed(float speed) {
    walkSpeed = speed;
    if (engine::NavMeshAgent* a = agent.Get()) a->speed(speed);
    else ReportMissing("agent", "it does not move");
}

void MonsterBehavior::SetAgentTarget(engine::Vector3 waypoint) {
    engine::NavMeshAgent* a = agent.Get();
    if (!a) {
        ReportMissing("agent", "it does not move");
        return;
    }
    engine::NavMeshHit hit;
    // No walkable point in reach: the previous destination stands.
    if (engine::NavMesh::SamplePosition(waypoint, hit, kWaypointReach, engine::NavMesh::AllAreas))
        a->SetDestination(hit.position);
    // Releases the agent even when no mesh point was found. A caller that wants the monster to
    // stay still must stop the agent after this call, as PatrolMonsterBehavior::StartAttack does.
    a->isStopped(false);
}

// Meant to be called once per frame. The call that finds the timer ended refreshes the path
// instead of advancing the timer, and restarts it even without a target.
void MonsterBehavior::UpdatePath() {
    if (!pathRefreshTime.TimerEnded()) {
        pathRefreshTime.UpdateTimer();
        return;
    }
    if (engine::Transform* t = target.Get()) SetAgentTarget(t->position());
    else ReportMissing("target", "its path is not refreshed");
    pathRefreshTime.RestartTimer();
}

bool MonsterBehavior::isAtDestination() const {
    const engine::NavMeshAgent* a = agent.Get();
    if (!a) {
        ReportMissing("agent", "it counts as arrived");
        return true;
    }
    return a->remainingDistance() <= stopDist;
}

// Maps distance linearly to loudness, then clamps. With a stoppingDistance of 1, minVolumeDistance
// 21 and a distance of 6, away is 5 / 20 = 0.25 and the volume 0.75; a maxVolume of 0.6 would cap
// it at 0.6.
float MonsterBehavior::GetMusicVolume() const {
    const engine::Transform* t = target.Get();
    if (!t) return minVolume;  // nothing hunted: as far away as can be
    const float d = engine::Distance(transform().position(), t->position());
    const engine::NavMeshAgent* a = agent.Get();
    const float closest = a ? a->stoppingDistance() : 0.0f;  // the agent's own, not stopDist
    const float away = engine::Clamp01(engine::InverseLerp(closest, minVolumeDistance, d));
    return engine::Clamp(1 - away, minVolume, maxVolume);
}

// Clearing isActive ends the distance-driven volume and lets derived updates that test it return
// early. SetMonsterInActive is not used, so the chase music is not rolled down here.
void MonsterBehavior::StartKill() {
    if (engine::NavMeshAgent* a = agent.Get()) a->isStopped(true);
    else ReportMissing("agent", "it is not stopped");
    if (engine::Animator* anim = animator.Get()) anim->SetBool(walkingBool, false);
    isActive = false;
    if (ScreamBehavior* scream = screamBehavior.Get()) {
        // Heard at full loudness wherever the listener is; it stays so.
        scream->SetSourceSpatial(0);
        scream->Scream();
    } else {
        ReportMissing("screamBehavior", "the kill is silent");
    }
    KillPlayer();
    if (CameraTarget* look = lookTarget.Get()) look->ToggleActive(true);
    else ReportMissing("lookTarget", "the player's view does not turn to it");
}

// Failures are logged on every call, not once per field as ReportMissing does.
void MonsterBehavior::KillPlayer() {
    const engine::Transform* t = target.Get();
    PlayerLifeHandler* life = t ? t->GetComponentInChildren<PlayerLifeHandler>() : nullptr;
    if (life) life->Kill();
    else
        engine::Log::Error(std::string(TypeName()) + " on '" + name() +
                           "': " + (t ? "no PlayerLifeHandler on its target" : "no target") + ", so nobody dies");
}

// Switches the light off, waits for the power-off event, then switches it on with the new profile.
// The light is held as a Ref and looked up again after the wait, because it may be destroyed in
// between.
engine::Routine MonsterBehavior::DimPlayerLight(FlashLight::LightProfile dimProfile) {
    const engine::Transform* t = target.Get();
    FlashLight* found = t ? t->GetComponentInChildren<FlashLight>() : nullptr;
    if (!found) co_return;  // a player without a flashlight is not dimmed
    engine::Ref<FlashLight> light(*found);

    // Flags live on the heap: the handlers may outlast this frame if the light outlives the routine.
    auto changed = std::make_shared<bool>(false);
    auto flickerEnded = std::make_shared<bool>(false);
    // Subscribed before the power goes off, so a profile change at any point of the flicker is
    // noticed.
    auto changeToken = found->OnProfileChange.Add(*this, [changed] { *changed = true; });
    found->SetPower(false, true);
    auto offToken = found->OnPowerOff.Add(*this, [flickerEnded] { *flickerEnded = true; });
    // Covers the exits during the wait, when the routine is stopped or the light dies. On the
    // normal path it runs as well, after the explicit removals below, so Remove is then called
    // again with tokens already removed.
    ScopeExit unsubscribe([light, changeToken, offToken] {
        if (FlashLight* l = light.Get()) {
            l->OnPowerOff.Remove(offToken);
            l->OnProfileChange.Remove(changeToken);
        }
    });

    // Only the power-off clip's end releases this; a light that is gone ends it.
    // Named, not a temporary: the compiler destroys a capturing lambda temporary of a co_await twice.
    engine::WaitUntil flickerDone([flickerEnded, light] { return *flickerEnded || !light.IsAlive(); });
    co_await flickerDone;
    FlashLight* l = light.Get();
    if (!l) co_return;
    l->OnPowerOff.Remove(offToken);
    l->SetPower(true, false);
    // Removed only after SetPower, so a change raised by switching on still counts, and before
    // SetProfile, so our own change does not reach the handler.
    l->OnProfileChange.Remove(changeToken);
    // A profile set meanwhile (a trigger, another monster) is newer than ours.
    if (!*changed) l->SetProfile(dimProfile);
}

// Unlike StartKill, it neither stops the agent nor clears isActive; whoever starts it has to do so
// if the monster should stand still.
engine::Routine MonsterBehavior::StabKill() {
    engine::Log::Info("死");
    if (CameraTarget* look = lookTarget.Get()) {
        // The lock is set before the view turns, so the player is already held when the turn
        // begins.
        if (look->pState) look->pState->LockedPosition(true);
        look->ToggleActive(true);  // says itself when it has no player state
    } else {
        ReportMissing("lookTarget", "the player is neither held nor turned for the stab");
    }
    if (ScreamBehavior* scream = screamBehavior.Get()) scream->Scream();
    else ReportMissing("screamBehavior", "the stab is silent");

    co_await engine::WaitSeconds(timeToStab);  // game time: a paused game holds the stab

    KillPlayer();
    if (engine::AudioSource* s = stabSound.Get()) s->PlayOneShot(s->clip());
    else ReportMissing("stabSound", "the stab makes no sound");
}

// The field name is the key, so only the first consequence reported for a field reaches the log:
// an agent found missing by SetSpeed at start-up silences the later agent messages.
void MonsterBehavior::ReportMissing(const char* field, const char* consequence) const {
    reported_.SayKeyed(*this, field, std::string("no ") + field + " is set, so " + consequence);
}

ENGINE_FIELDS(MonsterBehavior) {
    f.Field("agent", &T::agent);
    f.Field("screamBehavior", &T::screamBehavior);
    f.Field("screamOnActive", &T::screamOnActive);
    f.Field("isActive", &T::isActive);
    f.Field("pathRefreshTime", &T::pathRefreshTime).Unit("s");
    f.Field("walkSpeed", &T::walkSpeed).Unit("m/s").Min(0);
    f.Field("stopDist", &T::stopDist).Unit("m").Min(0);
    f.Field("killDist", &T::killDist).Unit("m").Min(0);
    f.Field("animator", &T::animator);
    f.Field("walkingBool", &T::walkingBool);
    f.Field("musicStartDelay", &T::musicStartDelay).Unit("s");
    f.Field("musicHandler", &T::musicHandler);
    f.Field("scareMeter", &T::scareMeter).Range(0, 1);
    f.Field("chaseMusic", &T::chaseMusic);
    f.Field("rollInDur", &T::rollInDur).Unit("s").Min(0);
    // Each volume is bounded on one side only; GetMusicVolume relies on minVolume not exceeding
    // maxVolume.
    f.Field("minVolume", &T::minVolume).Min(0);
    f.Field("maxVolume", &T::maxVolume).Max(1);
    f.Field("minVolumeDistance", &T::minVolumeDistance).Unit("m").Min(0);
    f.Field("target", &T::target);
    f.Field("lookTarget", &T::lookTarget);
    f.Field("timeToStab", &T::timeToStab).Unit("s").Min(0);
    f.Field("stabSound", &T::stabSound);
}

}  // namespace game
