#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

/// The ears of the scene, usually on the camera. Positional sources are heard
/// relative to the first enabled listener on an active object; without one,
/// nothing is heard. pause and volume are global.
class AudioListener final : public Behaviour {
    ENGINE_TYPE(AudioListener)
public:
    /// Holds every source that does not ignore listener pause: its playback
    /// stands still and is silent until unpaused.
    static bool pause();
    static void pause(bool value);
    /// Master volume. [0, 1]; clamped.
    static float volume();
    static void volume(float value);

    void Awake() override;
};

}  // namespace engine
