#pragma once
// The draws both shakes share. Profiles are distinct nested types with the same
// fields, so these take any of them.

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "game/core/Timer.h"

namespace game::shake {

/// A jump interval of 1 / f seconds, f uniform over the profile's frequency spread.
template <typename Profile>
Timer NextJumpTimer(const Profile& prof) {
    const float f =
        engine::Random::Range(prof.avgFrequency - prof.frequencyRange / 2, prof.avgFrequency + prof.frequencyRange / 2);
    return Timer(1 / f);
}

/// One magnitude from the profile's spread; with randomSign it is negated on even odds.
template <typename Profile>
float Magnitude(const Profile& prof, bool randomSign) {
    float m =
        engine::Random::Range(prof.avgMagnitude - prof.magnitudeRange / 2, prof.avgMagnitude + prof.magnitudeRange / 2);
    if (randomSign && engine::Random::Range(0.0f, 1.0f) > 0.5f) m = -m;
    return m;
}

/// An offset of three independent magnitudes weighted per axis.
template <typename Profile>
engine::Vector3 Offset(const Profile& prof, bool randomSign) {
    const float x = Magnitude(prof, randomSign);
    const float y = Magnitude(prof, randomSign);
    const float z = Magnitude(prof, randomSign);
    return {x * prof.shakeAxis.x, y * prof.shakeAxis.y, z * prof.shakeAxis.z};
}

/// The designer-set fields of either profile, declared once for both.
template <typename Profile>
void DeclareProfileFields(engine::FieldDeclarer<Profile>& f) {
    f.Field("avgMagnitude", &Profile::avgMagnitude).Unit("units").Min(0);
    f.Field("magnitudeRange", &Profile::magnitudeRange).Unit("units").Min(0);
    f.Field("avgFrequency", &Profile::avgFrequency).Unit("1/s").Min(0);
    f.Field("frequencyRange", &Profile::frequencyRange).Unit("1/s");
    f.Field("duration", &Profile::duration).Unit("s").Min(0);
    f.Field("shakeAxis", &Profile::shakeAxis);
}

}  // namespace game::shake
