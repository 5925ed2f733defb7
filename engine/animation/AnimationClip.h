#pragma once

#include <string>
#include <vector>

#include "engine/core/Messages.h"
#include "engine/core/SharedAsset.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

/// At a set time of its clip, calls an operation by name (through Messages) on
/// every component of the animator's object that declares it.
struct AnimationEvent {
    float time = 0;         ///< Seconds into the clip. [0, length]
    std::string operation;  ///< Name declared in Messages.
    MessageArg argument;    ///< Passed to the operation; none by default.
};

/// A curve that drives a declared float (or bool, or int) field of a component
/// while its clip plays (see AnimatedFields).
struct AnimationCurveBinding {
    std::string path;      ///< Child of the animator's object ("a/b"); empty: the object itself.
    std::string typeName;  ///< The component type ("FlashLight"); empty: the first that declares the field.
    std::string field;     ///< The declared field name ("animIntensity").
    AnimationCurve curve;  ///< Value by clip time in seconds.
};

/// A clip: a length, a loop flag, events at set times and curves on bound fields.
/// Shared data made by content; many states and animators may use one clip.
class AnimationClip : public SharedAsset {
public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, bool clipLoops = false)
        : length(clipLength), loop(clipLoops) {
        name = std::move(clipName);
    }

    float length = 1;   ///< Seconds. [> 0; smaller values count as a tiny length]
    bool loop = false;  ///< Whether a state playing it wraps around (a state may override it).

    /// Adds an event, keeping events in time order (events at the same time keep their order of adding).
    AnimationClip& AddEvent(float time, std::string operation, MessageArg argument = {});
    /// Binds a curve to a field; a second curve on the same binding replaces the first.
    AnimationClip& SetCurve(std::string path, std::string typeName, std::string field, AnimationCurve curve);

    const std::vector<AnimationEvent>& events() const { return events_; }
    const std::vector<AnimationCurveBinding>& curves() const { return curves_; }
    /// Bumped by every change of events or curves, so animators refresh what they resolved.
    unsigned version() const { return version_; }

private:
    std::vector<AnimationEvent> events_;
    std::vector<AnimationCurveBinding> curves_;
    unsigned version_ = 0;
};

}  // namespace engine
