#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatedFields.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

enum class AnimatorUpdateMode {
    Normal,        ///< Game time: stands still while the time scale is 0.
    UnscaledTime,  ///< Real time.
};

/// A snapshot of one layer's state.
struct AnimatorStateInfo {
    std::string name;  ///< The state's name; empty when there is none.
    std::string layerName;
    float normalizedTime =
        0;  ///< Loops completed plus the fraction of the current one; grows past 1 for a finished non-looping state.
    float length = 0;  ///< Seconds one cycle takes at the state's speed.
    float speed = 1;   ///< The state's speed.
    bool loop = false;

    /// By the state's name, or by "Layer.state".
    bool IsName(std::string_view stateName) const;
};

/// Plays an AnimatorController on its object: keeps the parameter values and
/// the state of each layer, fires clip events through Messages, drives bound
/// fields from clip curves, and runs the OnAnimatorIK pass of the behaviours on
/// its object. Advanced by the AnimationService once a frame after navigation.
///
/// Misuse (an unknown parameter or state, no controller) is a logged error
/// naming the object; the call then does nothing.
class Animator final : public Behaviour {
    ENGINE_TYPE(Animator)
public:
    Animator();
    ~Animator() override;

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;  ///< Which clock drives it.
    /// Keep parameters and states while disabled or inactive (otherwise they return to the controller's defaults).
    bool keepAnimatorStateOnDisable = true;

    /// Multiplies the time step of every layer. [>= 0; below 0 counts as 0]
    float speed() const { return speed_; }
    void speed(float value) { speed_ = value; }

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    /// Assigning starts over: parameters at their defaults, each layer in its default state.
    void runtimeAnimatorController(std::shared_ptr<AnimatorController> controller);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    /// Jumps at once to the state (layer -1: the first layer that has it) at a
    /// normalized time, ending any transition of that layer. Events at the
    /// landing time fire as play goes on, except at the end of a non-looping clip.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    /// During a transition: its source.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// During a transition: its destination; otherwise an empty info.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int layerCount() const;
    /// Parameters back to their defaults, each layer back to its default state.
    void Rebind();
    /// Runs one update of deltaTime seconds (the service calls it every frame).
    void Advance(float deltaTime);

    // Inverse kinematics. Goals set in OnAnimatorIK apply to the bones after
    // the callbacks of that pass and are withdrawn at the next update, unless
    // something else has written the bone since.

    /// Strength of the look-at and how it spreads over spine, head and eyes;
    /// clampWeight 0 turns freely, 0.5 up to 90 degrees, 1 not at all. All in [0, 1].
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    void SetLookAtPosition(const Vector3& position);
    /// Overrides the bone's local rotation for this pass.
    void SetBoneLocalRotation(HumanBodyBones bone, const Quaternion& rotation);
    /// The transform mapped to the bone; empty when none is.
    Ref<Transform> GetBoneTransform(HumanBodyBones bone) const;
    /// Maps a transform to a bone (nullptr clears it).
    void SetBoneTransform(HumanBodyBones bone, Transform* boneTransform);
    /// Maps every descendant named after a bone ("Head", "Spine"), the first found
    /// depth first; returns how many bones it mapped.
    int MapBonesByName();
    /// Whether the bones were mapped by name; a file that sets it maps them so once its objects exist.
    bool bonesByName() const { return bonesByName_; }
    void bonesByName(bool value) {
        if (value) MapBonesByName();
    }
    /// Whether any bone is mapped.
    bool isHuman() const;

    void Awake() override;
    void OnDisable() override;

private:
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Cursor {
        int state = -1;
        float time = 0;        // normalized
        bool entered = false;  // events at the entry time still due
    };
    struct LayerRun {
        Cursor current, next;
        bool inTransition = false;
        float elapsed = 0, duration = 0;  // seconds
        unsigned serial = 0;              // bumped by every jump, so stale events are dropped
    };
    struct PendingEvent {
        int layer;
        unsigned serial;
        AnimationEvent event;
    };
    struct CurveTarget {
        Ref<Component> component;
        const AnimatedFields::Field* field = nullptr;
        bool reported = false;
    };
    struct ClipTargets {
        std::shared_ptr<AnimationClip> clip;
        unsigned version = 0;
        std::vector<CurveTarget> targets;
    };
    struct Sample {
        Component* component;
        const AnimatedFields::Field* field;
        float value;
    };
    struct BoneRestore {
        Ref<Transform> bone;
        Quaternion original;
        Quaternion applied;
    };

    void Sync();
    void EnterDefault(LayerRun& run, const AnimatorControllerLayer& layer);
    AnimatorStateInfo InfoOf(int layer, const Cursor& cursor) const;
    int Param(std::string_view name, AnimatorControllerParameterType want) const;
    bool Holds(const AnimatorCondition& c) const;
    bool TryTransition(LayerRun& run, const AnimatorControllerLayer& layer);
    bool CanFire(const AnimatorStateTransition& t, const LayerRun& run, const AnimatorState& from) const;
    void Fire(const AnimatorStateTransition& t, LayerRun& run, const AnimatorControllerLayer& layer);
    void Step(Cursor& cursor, const AnimatorState& state, float dt, int layer, unsigned serial);
    void CollectEvents(const AnimationClip& clip, float len, bool loops, float from, float to, bool inclusiveFrom,
                       int layer, unsigned serial);
    void DispatchEvents();
    void ApplyCurves();
    void SampleState(const Cursor& cursor, const AnimatorState& state, float weight, std::size_t blendFrom);
    ClipTargets& TargetsFor(const std::shared_ptr<AnimationClip>& clip);
    bool Resolve(CurveTarget& target, const AnimationCurveBinding& binding, const AnimationClip& clip);
    void RunIKPass();
    void ApplyIK();
    void LookAtWith(Transform& bone, float fraction, float maxDegrees);
    std::size_t RememberBone(Transform& bone);
    void RestoreBones();
    void Error(std::string_view what) const;
    void WarnOutsidePass(std::string_view call);

    std::shared_ptr<AnimatorController> controller_;
    unsigned boundVersion_ = 0;
    unsigned nextSerial_ = 0;
    float speed_ = 1;
    std::vector<ParamValue> values_;
    std::vector<LayerRun> layers_;
    std::vector<PendingEvent> pending_;
    std::vector<ClipTargets> clipTargets_;
    std::vector<Sample> samples_;
    std::vector<Ref<Behaviour>> ikReceivers_;  // behaviours of the object that answer OnAnimatorIK
    std::uint32_t ikReceiversVersion_ = ~0u;   // the object's components version they were listed at

    std::array<Ref<Transform>, kHumanBoneCount> bones_;
    bool bonesByName_ = false;
    std::bitset<kHumanBoneCount> unmappedReported_;
    bool inIKPass_ = false;
    bool warnedOutsidePass_ = false;
    float lookWeight_ = 0, lookBody_ = 0, lookHead_ = 1, lookEyes_ = 0, lookClamp_ = 0.5f;
    Vector3 lookPosition_{0};
    std::vector<std::pair<HumanBodyBones, Quaternion>> boneOverrides_;
    std::vector<BoneRestore> restores_;
};

}  // namespace engine
