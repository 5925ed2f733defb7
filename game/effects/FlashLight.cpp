/*
 * Scales one light by its base values, a profile and an animated factor. Most setters just store a
 * value and raise OnProfileChange; Update writes the products to the light every frame, so a range
 * or intensity set on the light directly does not last. The switch acts on the light's enabled
 * flag, while the power goes to the animator, and OnPowerOffAnimEnd passes the end of the
 * power-off on to OnPowerOff.
 */
#include "game/effects/FlashLight.h"

#include "engine/animation/AnimatedFields.h"
#include "engine/core/Fields.h"
#include "game/core/CreateMonoGO.h"

namespace game {

ENGINE_MESSAGES(FlashLight) {
    m.Op("OnPowerOffAnimEnd", &FlashLight::OnPowerOffAnimEnd)
        .Op("SetToggle", &FlashLight::SetToggle)
        .Op("SetIntensity", &FlashLight::SetIntensity)
        .Op("SetLightMagnitude", &FlashLight::SetLightMagnitude)
        .Op("SetRange", &FlashLight::SetRange);
}

ENGINE_ANIMATED(FlashLight) { a.Float("animIntensity", &FlashLight::animIntensity); }

// Taken in Awake, so a SetPower call that comes before Start already has its animator.
void FlashLight::Awake() { anim_ = GetComponent<engine::Animator>(); }

void FlashLight::Start() {
    currProfile_ = LightProfile{1, 1};
    if (engine::Light* light = lightSource.Get()) {
        // Read before Update first writes to the light; read later, these would be scaled values
        // and the profile would be applied twice.
        lightRange_ = light->range();
        lightMagnitude_ = light->intensity();
    } else {
        MissingLight("taking its base range and intensity");
    }
}

bool FlashLight::ToggleInputThisFrame() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F)) return true;
    // The phone reports touches; the desktop a mouse press. Any new touch counts, so the
    // button works while another finger holds the movement stick.
    bool pressed = engine::Input::GetMouseButtonDown(0);
    for (const engine::Touch& t : engine::Input::touches()) pressed = pressed || t.phase == engine::TouchPhase::Began;
    // A press counts only while the event system's current object is the on-screen button, so
    // presses elsewhere do not switch the light.
    return pressed && CreateMonoGO::EventSystemCurrentObj() == "Button_F";
}

void FlashLight::Update() {
    if (Activated && ToggleInputThisFrame()) SetToggle(!toggle_);
    engine::Light* light = lightSource.Get();
    if (!light) {
        missingLight_.Say(*this, "no lightSource is set (applying its profile)");
        return;
    }
    light->range(currProfile_.range * lightRange_);
    // A base of 2, a profile of 0.5 and an animIntensity of 0.5 give 0.5. The range above leaves
    // animIntensity out, so a flicker changes the brightness and not the reach.
    light->intensity(lightMagnitude_ * (animIntensity * currProfile_.intensity));
}

void FlashLight::SetToggle(bool val) {
    toggle_ = val;
    if (engine::Light* light = lightSource.Get()) light->enabled(val);
    else MissingLight("switching");
}

void FlashLight::SetPower(bool isPowered, bool doFlicker) {
    // Stored before the animator is looked up, so isPowered() and OnPowerOffAnimEnd see the new
    // state even without one.
    isPowered_ = isPowered;
    engine::Animator* animator = anim_.Get();
    if (!animator) {
        engine::Log::Error("FlashLight on '" + name() +
                           "': no Animator on its object, so the power change shows nothing");
        return;
    }
    animator->SetBool(powerOnString, isPowered);
    if (!doFlicker) animator->Play("idle");
}

void FlashLight::OnPowerOffAnimEnd() {
    // The power may have come back while the clip played: then nobody is waiting.
    if (!isPowered_) OnPowerOff.Invoke();
}

void FlashLight::SetProfile(LightProfile profile) {
    currProfile_ = profile;
    OnProfileChange.Invoke();
}

void FlashLight::SetIntensity(float newIntens) {
    // Changes the profile's multiplier, not the base, and the next SetProfile replaces it. The
    // light follows in the next Update.
    currProfile_.intensity = newIntens;
    OnProfileChange.Invoke();
}

void FlashLight::SetLightMagnitude(float newMag) {
    lightMagnitude_ = newMag;
    OnProfileChange.Invoke();
}

void FlashLight::SetRange(float newRange) {
    lightRange_ = newRange;
    if (engine::Light* light = lightSource.Get()) light->range(currProfile_.range * lightRange_);
    OnProfileChange.Invoke();
}

void FlashLight::MissingLight(const char* during) const {
    engine::Log::Error("FlashLight on '" + name() + "': no lightSource is set (" + during + ")");
}

ENGINE_FIELDS(FlashLight::LightProfile) {
    f.Field("intensity", &T::intensity).Min(0);
    f.Field("range", &T::range).Min(0);
}

ENGINE_FIELDS(FlashLight) {
    f.Field("OnProfileChange", &T::OnProfileChange);
    f.Field("lightSource", &T::lightSource);
    f.Field("Activated", &T::Activated);
    f.Field("OnPowerOff", &T::OnPowerOff);
    f.Field("powerOnString", &T::powerOnString);
    f.Field("animIntensity", &T::animIntensity);
}

}  // namespace game
