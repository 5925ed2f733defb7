/*
 * Turns slider changes into the mixer's "volume" value, using a straight line between two limits.
 */
#include "game/flow/VolumeSlider.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/math/Math.h"

namespace game {

ENGINE_MESSAGES(VolumeSlider) { m.Op("UpdateVolume", &VolumeSlider::UpdateVolume); }

void VolumeSlider::Start() {
    if (engine::Slider* s = slider.Get()) s->onValueChanged.Add(this, &VolumeSlider::UpdateVolume);
    else engine::Log::Error("VolumeSlider on '" + name() + "': slider is not set; the volume cannot be changed");
}

void VolumeSlider::UpdateVolume(float newVal) {
    if (!mixer) {
        engine::Log::Error("VolumeSlider on '" + name() + "': mixer is not set; the volume stays");
        return;
    }
    // Input outside the range sticks to the nearest limit: a slider value of 5 counts as 1 and
    // gives maxVolume.
    const float t = engine::Clamp01(newVal);
    // With the default limits -80 and 0, a slider value of 0.25 gives -80 + 80 x 0.25 = -60.
    mixer->SetFloat("volume", minVolume + (maxVolume - minVolume) * t);
}

ENGINE_FIELDS(VolumeSlider) {
    f.Field("mixer", &T::mixer);
    f.Field("slider", &T::slider);
    f.Field("minVolume", &T::minVolume).Unit("units");
    f.Field("maxVolume", &T::maxVolume).Unit("units");
}

}  // namespace game
