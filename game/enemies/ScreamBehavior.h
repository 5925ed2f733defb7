#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Check.h"
#include "engine/core/Ref.h"
#include "game/audio/SoundProfile.h"
#include "game/core/Timer.h"

namespace game {

/// A monster's voice: screams on demand and, optionally, again and again at
/// random intervals. Screaming() stays true for screamDuration after each scream.
class ScreamBehavior : public engine::Behaviour {
    ENGINE_TYPE(ScreamBehavior)
public:
    engine::Ref<engine::AudioSource> source;  ///< Its own object's sound source, looked up on creation.
    SoundProfile profile;                     ///< The scream: clip, volume and pitch ranges.
    /// Runs from each scream; with interval screaming it is replaced by a fresh random one after each interval.
    Timer screamDuration;
    bool screamOnInterval = false;  ///< Scream again and again at random intervals.
    float minScreamInterval = 0;    ///< Shortest interval between interval screams, seconds. [>= 0]
    float maxScreamInterval = 0;    ///< Longest interval between interval screams, seconds. [>= minScreamInterval]

    /// Restarts screamDuration and plays the profile on the source.
    void Scream();
    /// Spatial blend of the source: 0 heard everywhere alike, 1 fully positional. [0, 1]
    void SetSourceSpatial(float spatial);
    /// True while screamDuration has not run out.
    bool Screaming() const { return !screamDuration.TimerEnded(); }

    void Awake() override;
    void Update() override;

private:
    engine::LogOnce noSource_;
    bool MissingSource(const char* consequence);
};

}  // namespace game
