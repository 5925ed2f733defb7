#pragma once

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Check.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/audio/MusicSoundHandler.h"
#include "game/core/ObjectFloat.h"
#include "game/core/Timer.h"
#include "game/effects/FlashLight.h"
#include "game/enemies/ScreamBehavior.h"
#include "game/player/CameraTarget.h"

namespace game {

/// The chase core every monster shares: a nav agent that follows the player,
/// chase music (and the fear value) that grows louder as the monster closes in,
/// the walking animation flag, the scream, the flashlight dimming and the kill.
/// Abstract: concrete monsters add their own state machine on top and decide
/// when to dim the light and when to kill.
///
/// A missing agent, scream, animator, music handler, fear value, target or
/// look target is a set-up fault: logged once as an error naming the monster
/// and the step it costs; the rest goes on.
class MonsterBehavior : public engine::Behaviour {
    ENGINE_TYPE(MonsterBehavior)
public:
    ~MonsterBehavior() override = 0;

    engine::Ref<engine::NavMeshAgent> agent;     ///< Moves the monster over the walkable mesh.
    engine::Ref<ScreamBehavior> screamBehavior;  ///< The monster's voice.
    bool screamOnActive = false;                 ///< Scream when the start-up activates the monster.
    bool isActive = false;  ///< Whether it hunts; placed true, the start-up skips its activation step.
    Timer pathRefreshTime;  ///< Interval between re-targetings of the player, seconds.
    float walkSpeed = 0;    ///< Agent speed, metres per second; applied at start-up and by SetSpeed. [>= 0]
    float stopDist = 0.2f;  ///< Remaining path length counting as arrived, metres. [>= 0]
    float killDist = 0;     ///< Remaining path length under which a crawling monster strikes, metres. [>= 0]
    engine::Ref<engine::Animator> animator;  ///< The monster's animator.
    std::string walkingBool;                 ///< The animator's bool parameter for walking.
    Timer musicStartDelay;                   ///< Seconds after which music and fear start to follow the distance.
    std::shared_ptr<MusicSoundHandler> musicHandler;  ///< The shared music channel.
    std::shared_ptr<ObjectFloat> scareMeter;          ///< Fear value; receives the music volume. [0, 1]
    std::shared_ptr<engine::AudioClip> chaseMusic;    ///< The chase music.
    float rollInDur = 0;                    ///< Seconds the music volume rolls when the chase music is set. [>= 0]
    float minVolume = 0;                    ///< Lowest distance-driven music volume. [0, maxVolume]
    float maxVolume = 1;                    ///< Highest distance-driven music volume. [minVolume, 1]
    float minVolumeDistance = 0;            ///< Distance at and beyond which the volume is lowest, metres. [>= 0]
    engine::Ref<engine::Transform> target;  ///< What is hunted: the player's transform; found at start-up if empty.
    engine::Ref<CameraTarget> lookTarget;   ///< On the monster: where the player's view turns at the kill.

    float timeToStab = 0;                        ///< Seconds from the stab's scream to the kill. [>= 0]
    engine::Ref<engine::AudioSource> stabSound;  ///< Its own clip plays once at the stab.

    /// SetMonsterActive if true, else SetMonsterInActive.
    void ToggleMonsterActive(bool active);
    /// Activates the monster's object, makes it hunt and lets the agent move.
    virtual void SetMonsterActive();
    /// Stops the hunt and the agent; the chase music rolls down to silence.
    void SetMonsterInActive();
    /// walkSpeed and the agent's speed. [>= 0]
    void SetSpeed(float speed);
    /// Walks to the mesh point nearest waypoint within 4 m (every area). A
    /// waypoint with no mesh in reach keeps the previous destination.
    void SetAgentTarget(engine::Vector3 waypoint);

    void Start() override;
    void Update() override;

protected:
    MonsterBehavior() = default;

    /// Runs before the first frame: waits for the level, finds the player, activates the monster.
    virtual engine::Routine StartUp();
    /// Re-targets the player once pathRefreshTime has run out, otherwise advances it.
    virtual void UpdatePath();
    /// Whether the rest of the path is at most stopDist.
    bool isAtDestination() const;
    /// The chase music volume for the current distance to the target, in minVolume..maxVolume.
    float GetMusicVolume() const;
    /// Stops, screams at full loudness everywhere, kills the player and turns the player's view here.
    void StartKill();
    /// The player's flashlight dies with a flicker and comes back with dimProfile,
    /// unless its profile was changed meanwhile. Ends at once without a flashlight.
    engine::Routine DimPlayerLight(FlashLight::LightProfile dimProfile);
    /// A delayed stab: locks the player, turns the view here, screams, waits
    /// timeToStab, then kills and plays stabSound. Nothing in the game starts it.
    engine::Routine StabKill();

    /// Logs, once per field, that a set-up reference is missing and what that costs.
    void ReportMissing(const char* field, const char* consequence) const;

private:
    void KillPlayer();
    mutable engine::LogOnce reported_;  // fields already reported missing
};

}  // namespace game
