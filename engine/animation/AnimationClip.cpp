/*
 * Edits a clip's events and curves in place and raises its version on each change, so that whoever
 * cached resolved bindings can tell they are stale.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

AnimationClip& AnimationClip::AddEvent(float time, std::string operation, MessageArg argument) {
    AnimationEvent e{time, std::move(operation), std::move(argument)};
    // upper_bound lands after events of equal time: adding 1.0 to 0.5, 1.0, 2.0 inserts before
    // 2.0.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& other) { return t < other.time; });
    events_.insert(at, std::move(e));
    ++version_;
    return *this;
}

AnimationClip& AnimationClip::SetCurve(std::string path, std::string typeName, std::string field,
                                       AnimationCurve curve) {
    for (auto& b : curves_) {
        if (b.path == path && b.typeName == typeName && b.field == field) {
            b.curve = std::move(curve);
            ++version_;
            return *this;
        }
    }
    curves_.push_back({std::move(path), std::move(typeName), std::move(field), std::move(curve)});
    ++version_;
    return *this;
}

}  // namespace engine
