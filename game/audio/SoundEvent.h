#pragma once

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "game/audio/SoundPoolSystem.h"
#include "game/core/Timer.h"

namespace game {

/// Plays pooled sounds at random pauses while it is active, for eventDuration
/// (counted only while active) or without end when infin is set.
class SoundEvent : public engine::Behaviour {
    ENGINE_TYPE(SoundEvent)
public:
    /// Plays each sound.
    engine::Ref<SoundPoolSystem> sound;
    /// Play without end (eventDuration is ignored).
    bool infin = false;
    /// The event is running; switching it off pauses it, on resumes it.
    bool active = false;
    /// How long the event runs, seconds of active time (its duration is set per scene object).
    Timer eventDuration;
    /// Shortest pause before each sound, seconds. [>= 0]
    float mintimeBetweenPlay = 0;
    /// Longest pause before each sound, seconds. [>= mintimeBetweenPlay]
    float maxTimeBetweenPlay = 0;
    /// Time since the last sound, toward the current pause.
    Timer playTimer;

    void Start() override;
    void Update() override;

private:
    Timer NewPause() const;
    engine::LogOnce missing_;
};

}  // namespace game
