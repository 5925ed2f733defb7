/*
 * Puts together a monster in two stages. MonsterRig gives an object its agent, body, animator,
 * voice, look target and footsteps; ChaseCore then connects a MonsterBehavior on that same object
 * to those parts and to the shared music, scare meter and sounds. The rig has to come first,
 * because ChaseCore looks the parts up and uses them without checking.
 */
#include "content/Creatures.h"

#include "content/Assets.h"
#include "content/Bodies.h"
#include "engine/audio/Audio.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/audio/AgentFootSteps.h"
#include "game/enemies/ScreamBehavior.h"
#include "game/player/CameraTarget.h"

namespace content {

using namespace engine;

void Skeleton(SceneObject& model, float height, bool onAllFours) {
    BodyLook look;
    look.height = height;
    look.onAllFours = onAllFours;
    BuildHumanoidBody(model.transform(), look);
}

SceneObject& MonsterRig(SceneObject& o, float height, bool asleep, bool onAllFours) {
    Assets& a = TheAssets();
    auto* agent = o.AddComponent<NavMeshAgent>();
    agent->radius(0.4f);
    agent->height(height);
    Skeleton(o, height, onAllFours);
    auto* anim = o.AddComponent<Animator>();
    anim->runtimeAnimatorController(a.monsterController);
    // Finds bones by name, so the skeleton must already be built under the object.
    anim->MapBonesByName();

    auto& voice = SceneObject::Create("Voice", &o.transform());
    // Heights scale with the monster: at 1.9 the voice sits at 1.71 and the look target below at
    // 1.615.
    voice.transform().localPosition({0, height * 0.9f, 0});
    auto* source = voice.AddComponent<AudioSource>();
    source->playOnAwake(false);
    source->spatialBlend(1);
    source->maxDistance(40);
    auto* scream = voice.AddComponent<game::ScreamBehavior>();
    scream->profile = {a.sounds.scream, 0.9f, 1, 0.9f, 1.05f};
    scream->screamDuration = game::Timer(1.2f);

    auto& look = SceneObject::Create("LookTarget", &o.transform());
    look.transform().localPosition({0, height * 0.85f, 0});
    auto* target = look.AddComponent<game::CameraTarget>();
    target->pState = a.playerState;
    target->lookAtSmoothing = 8;

    // Its steps while the agent moves, on whatever floor it crosses.
    auto& feet = SceneObject::Create("Feet", &o.transform());
    auto* stepSource = feet.AddComponent<AudioSource>();
    stepSource->playOnAwake(false);
    stepSource->spatialBlend(1);
    stepSource->maxDistance(25);
    auto* steps = o.AddComponent<game::AgentFootSteps>();
    steps->agent = Ref<NavMeshAgent>(agent);
    steps->source = Ref<AudioSource>(stepSource);
    steps->minPitch = 0.7f;
    steps->maxPitch = 0.85f;
    // Left until last, so a sleeping monster is fully built and only has to be activated.
    if (asleep) o.SetActive(false);
    return o;
}

void ChaseCore(game::MonsterBehavior& m, float walkSpeed, float minVolumeDistance) {
    Assets& a = TheAssets();
    SceneObject& o = m.gameObject();
    // Dereferenced at once: an object without an agent or animator would crash here.
    m.agent = Ref<NavMeshAgent>(*o.GetComponent<NavMeshAgent>());
    m.animator = Ref<Animator>(*o.GetComponent<Animator>());
    // Passing true includes inactive objects in the search, which a monster rigged asleep needs.
    m.screamBehavior = Ref<game::ScreamBehavior>(*o.GetComponentInChildren<game::ScreamBehavior>(true));
    m.lookTarget = Ref<game::CameraTarget>(*o.GetComponentInChildren<game::CameraTarget>(true));
    // Must be the bool that MonsterController declares, or the walk state is not reached.
    m.walkingBool = "walking";
    m.walkSpeed = walkSpeed;
    m.pathRefreshTime = game::Timer(0.3f);
    m.musicHandler = a.music;
    m.scareMeter = a.scareMeter;
    m.chaseMusic = a.sounds.chaseMusic;
    m.rollInDur = 1;
    m.minVolume = 0.1f;
    m.maxVolume = 1;
    m.minVolumeDistance = minVolumeDistance;
    m.musicStartDelay = game::Timer(0.5f);
}

}  // namespace content
