#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

/// One key of a curve: a value at a time with the slopes on either side.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   ///< Slope arriving at the key, value per second.
    float outTangent = 0;  ///< Slope leaving the key, value per second.
};

/// A curve through keys, evaluated with cubic Hermite segments and held flat
/// at the first and last key's value outside them.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// Inserts a key in time order; returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    void RemoveKey(int index);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    /// Time of the last key (0 without keys).
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine
