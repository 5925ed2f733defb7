#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/rendering/Light.h"

namespace game {

/// The player's flashlight. Brightness and reach are the light's own base
/// values times a profile (changed by monsters and trigger volumes) times
/// animIntensity, which only the flashlight's animator writes while the power
/// goes off, flickers and comes back. The player's switch (toggle) and the
/// power are independent: one enables the light, the other acts through the animator.
class FlashLight : public engine::Behaviour {
    ENGINE_TYPE(FlashLight)
public:
    /// The two multipliers applied to the light's base values.
    struct LightProfile {
        float intensity = 1;  ///< Multiplier of the base intensity. [>= 0]
        float range = 1;      ///< Multiplier of the base range. [>= 0]
    };

    /// Raised after every change of the profile, the base intensity or the base range.
    engine::Event<> OnProfileChange;
    /// The light that is switched and scaled.
    engine::Ref<engine::Light> lightSource;
    /// True once the player owns the flashlight; only then does the toggle input work.
    bool Activated = false;
    /// Run when the power-off animation ends while the power is still off. "Assigning" is Clear then Add.
    engine::Event<> OnPowerOff;
    /// Name of the animator's bool parameter that carries the power state.
    std::string powerOnString;
    /// Brightness factor driven by the animation clips (no code writes it); its resting value. [>= 0]
    float animIntensity = 1;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// The player's switch: enables or disables the light.
    void SetToggle(bool val);
    /// Switches the power through the animator; without doFlicker the animator jumps to "idle" at once.
    void SetPower(bool isPowered, bool doFlicker);
    /// Called by the power-off clip's end event.
    void OnPowerOffAnimEnd();
    void SetProfile(LightProfile profile);
    void SetIntensity(float newIntens);
    void SetLightMagnitude(float newMag);
    /// Replaces the base range (so it holds, as SetLightMagnitude does for the intensity) and applies it at once.
    void SetRange(float newRange);

    bool toggle() const { return toggle_; }
    bool isPowered() const { return isPowered_; }
    const LightProfile& currProfile() const { return currProfile_; }
    /// Base range, taken from the light before the first frame. Units.
    float lightRange() const { return lightRange_; }
    /// Base intensity, taken from the light before the first frame.
    float lightMagnitude() const { return lightMagnitude_; }
    engine::Animator* anim() const { return anim_.Get(); }

private:
    static bool ToggleInputThisFrame();
    void MissingLight(const char* during) const;

    float lightRange_ = 0;
    float lightMagnitude_ = 0;
    engine::Ref<engine::Animator> anim_;
    bool toggle_ = false;
    bool isPowered_ = true;
    LightProfile currProfile_{1, 1};
    engine::LogOnce missingLight_;  // the per-frame step says it once
};

}  // namespace game
