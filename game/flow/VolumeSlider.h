#pragma once

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

namespace game {

/// A live volume setting: the slider's value, read as [0, 1], drives the
/// mixer's exposed "volume" between minVolume and maxVolume. The mixer is
/// left alone until the slider moves; nothing is stored.
class VolumeSlider : public engine::Behaviour {
    ENGINE_TYPE(VolumeSlider)
public:
    std::shared_ptr<engine::AudioMixer> mixer;
    engine::Ref<engine::Slider> slider;
    float minVolume = -80;  ///< "volume" at the slider's low end, in the mixer's units (decibels).
    float maxVolume = 0;    ///< "volume" at the slider's high end, in the mixer's units (decibels).

    /// Subscribes UpdateVolume to the slider's changes.
    void Start() override;

    /// Sets "volume" to minVolume + (maxVolume - minVolume) x newVal, newVal held to [0, 1].
    void UpdateVolume(float newVal);
};

}  // namespace game
