#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/SharedAsset.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

std::string_view ParameterTypeName(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;  ///< Also the starting state of a trigger.
};

enum class AnimatorConditionMode {
    If,        ///< Bool or trigger is set.
    IfNot,     ///< Bool is clear.
    Greater,   ///< Float or int above threshold.
    Less,      ///< Float or int below threshold.
    Equals,    ///< Int equal to threshold.
    NotEqual,  ///< Int not equal to threshold.
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;

    int parameterIndex = -1;  // resolved by the controller; -1: no such parameter (never holds)
};

/// A transition to a named state, from one state or from any state. It fires
/// when all its conditions hold and (with hasExitTime) the source has reached
/// its exit time; it needs one or the other, else it never fires.
struct AnimatorStateTransition {
    std::string destination;  ///< Name of the state it goes to, in the same layer.
    std::vector<AnimatorCondition> conditions;
    float duration = 0;  ///< Blend time: seconds, or source lengths without hasFixedDuration. [>= 0]
    bool hasFixedDuration = true;
    float offset = 0;  ///< Normalized time at which the destination starts. [>= 0]
    bool hasExitTime = false;
    float exitTime = 1;               ///< Normalized time of the source at which it may fire. [>= 0]
    bool canTransitionToSelf = true;  ///< For transitions from any state: may restart the state playing.

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, std::string parameter, float threshold = 0);
    AnimatorStateTransition& Duration(float seconds) {
        duration = seconds;
        return *this;
    }
    AnimatorStateTransition& ExitTime(float normalizedTime) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }

    int destinationIndex = -1;  // resolved by the controller; -1: no such state (never fires)
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;              ///< Empty: a state of one second that drives nothing.
    float speed = 1;                                  ///< Multiplies the animator's speed; negative plays backward.
    std::optional<bool> loop;                         ///< Empty: the clip's own loop flag.
    std::deque<AnimatorStateTransition> transitions;  ///< Checked in order; the first that holds fires.

    bool Loops() const { return loop ? *loop : (clip && clip->loop); }
    /// The clip's length in seconds (1 without a clip), never below a tiny minimum.
    float ClipLength() const;
};

struct AnimatorControllerLayer {
    std::string name;
    std::deque<AnimatorState> states;
    std::deque<AnimatorStateTransition> anyStateTransitions;  ///< Checked before the state's own.
    std::string defaultState;                                 ///< Entry state; empty: the first state.
    bool ikPass = true;                                       ///< Whether OnAnimatorIK runs for this layer.

    int defaultStateIndex = -1;  // resolved by the controller
};

/// The data of a state machine: parameters and layers of states joined by
/// transitions. Shared by every animator that plays it; each animator keeps its
/// own parameter values and states. Names are fixed once added; after editing
/// names, destinations or conditions in place, call Changed().
class AnimatorController : public SharedAsset {
public:
    AnimatorController();

    AnimatorController& AddParameter(AnimatorControllerParameter parameter);
    AnimatorController& AddBool(std::string paramName, bool defaultValue = false);
    AnimatorController& AddFloat(std::string paramName, float defaultValue = 0);
    AnimatorController& AddInt(std::string paramName, int defaultValue = 0);
    AnimatorController& AddTrigger(std::string paramName);

    /// A new layer after the others (the controller starts with "Base Layer").
    AnimatorControllerLayer& AddLayer(std::string layerName);
    AnimatorState& AddState(std::string stateName, std::shared_ptr<AnimationClip> clip = nullptr, int layer = 0);
    /// A transition from the named state to another. A missing source state or
    /// layer is a logged error and gives a detached transition that never fires.
    AnimatorStateTransition& AddTransition(std::string_view from, std::string to, int layer = 0);
    AnimatorStateTransition& AddAnyStateTransition(std::string to, int layer = 0);

    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    std::deque<AnimatorControllerLayer>& layers() { return layers_; }
    const std::deque<AnimatorControllerLayer>& layers() const { return layers_; }
    int FindParameter(std::string_view paramName) const;
    int FindState(int layer, std::string_view stateName) const;
    int FindLayer(std::string_view layerName) const;

    /// Marks in-place edits so names are resolved again.
    void Changed() { ++version_; }
    unsigned version() const { return version_; }
    /// Resolves names to indices if anything changed since the last time;
    /// names that resolve to nothing are logged once.
    void Resolve();

private:
    std::vector<AnimatorControllerParameter> parameters_;
    std::deque<AnimatorControllerLayer> layers_;
    // Handed out (and never played) when set-up names a missing state or layer.
    AnimatorStateTransition scratchTransition_;
    AnimatorState scratchState_;
    unsigned version_ = 1;
    unsigned resolvedVersion_ = 0;
};

}  // namespace engine
