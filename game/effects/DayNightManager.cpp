/*
 * Fades the suns' brightness and the fog colour together toward an aimed pair of values. Aim
 * stores the new targets and keeps the former ones as the start of the fade. Update then moves the
 * intensity by one step per frame and reads the fog colour off how far the intensity has come, so
 * the intensity is the clock for both. SetUp finds the camera and fog override and makes the suns;
 * it has to run before an aim, so both Start and Aim call it.
 */
#include "game/effects/DayNightManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Prefab.h"

namespace game {

ENGINE_MESSAGES(DayNightManager) {
    m.Op("SetDay", &DayNightManager::SetDay).Op("SetNight", &DayNightManager::SetNight);
}

void DayNightManager::lightIntensity(float value) {
    lightIntensity_ = value;
    for (const auto& sun : activeSuns)
        if (engine::Light* light = sun.Get()) light->intensity(value);
}

engine::FogOverride* DayNightManager::f() const { return profile_ ? profile_->TryGet<engine::FogOverride>() : nullptr; }

void DayNightManager::Start() { SetUp(); }

void DayNightManager::SetUp() {
    if (setUp_) return;
    // Marked before the work starts and never taken back, so the suns are made once and a missing
    // camera or fog override is not looked for again.
    setUp_ = true;
    cam = GetComponent<engine::Camera>();
    if (!cam) engine::Log::Error("DayNightManager on '" + name() + "': no Camera on its object");
    if (engine::FogVolume* v = volume.Get()) profile_ = v->profile;
    if (!f())
        engine::Log::Error("DayNightManager on '" + name() +
                           "': no fog override in the volume's profile; the fog stays as it is");

    for (const auto& prefab : SunPrefabs) {
        if (!prefab) {
            engine::Log::Error("DayNightManager on '" + name() + "': an empty entry in SunPrefabs");
            continue;
        }
        engine::SceneObject* sun =
            engine::Instantiate(prefab, engine::Vector3(0, 100, 0), engine::Quaternion(1, 0, 0, 0));
        if (!sun) continue;
        if (engine::Light* light = sun->GetComponentInChildren<engine::Light>()) activeSuns.emplace_back(*light);
        else engine::Log::Error("DayNightManager on '" + name() + "': sun '" + sun->name() + "' has no Light");
    }

    // Start and target are equal here, so Update rests until the first aim. The intensity is
    // applied after the loop above because it reaches only lights already in activeSuns.
    targetLighting = prevLighting = startLightIntensity;
    lightIntensity(startLightIntensity);
    if (engine::FogOverride* fog = f()) {
        prevColor = targetColor = fog->color;
        if (engine::Camera* c = cam.Get()) c->farClipPlane(fog->maxDistance);
    }
}

void DayNightManager::Update() {
    if (lightIntensity_ == targetLighting) return;
    // MoveTowards stops exactly on the target, which lets the equality test above end the fade.
    // From 1.5 to 0 at 0.5 units per second takes 3 seconds.
    lightIntensity(engine::MoveTowards(lightIntensity_, targetLighting, transitionSpeed * engine::Time::deltaTime()));
    // Halfway through a fade from 1.5 to 0 the intensity is 0.75, InverseLerp gives 0.5 and the
    // fog is an even mix of both colours.
    if (engine::FogOverride* fog = f())
        fog->color =
            engine::Lerp(prevColor, targetColor, engine::InverseLerp(prevLighting, targetLighting, lightIntensity_));
}

void DayNightManager::OnDestroy() {
    for (const auto& sun : activeSuns)
        if (engine::Light* light = sun.Get()) engine::Destroy(light);
}

void DayNightManager::Aim(const engine::Color& color, float intensity) {
    SetUp();
    // The fade is measured from the old target, not from the present value. Turning back from
    // night (0) to day (1.5) at intensity 0.5 gives a third of the way to day, the same mix as
    // before the turn.
    prevColor = targetColor;
    targetColor = color;
    prevLighting = targetLighting;
    targetLighting = intensity;
}

void DayNightManager::SetDay() { Aim(dayFogColor, dayLightIntensity); }

void DayNightManager::SetNight() { Aim(nightFogColor, nightLightIntensity); }

void DayNightManager::SetCustom(const engine::Color& fogColor, float lightingIntensity) {
    Aim(fogColor, lightingIntensity);
}

void DayNightManager::SetCustom(const engine::Color& fogColor, float lightingIntensity, float distance) {
    // Comes first because it runs SetUp, which fills the profile and camera used below.
    Aim(fogColor, lightingIntensity);
    if (engine::FogOverride* fog = f()) fog->maxDistance = distance;
    if (engine::Camera* c = cam.Get()) c->farClipPlane(distance + 15);
}

ENGINE_FIELDS(DayNightManager) {
    f.Field("volume", &T::volume);
    f.Field("SunPrefabs", &T::SunPrefabs);
    f.Field("dayFogColor", &T::dayFogColor);
    f.Field("dayLightIntensity", &T::dayLightIntensity).Min(0);
    f.Field("nightFogColor", &T::nightFogColor);
    f.Field("nightLightIntensity", &T::nightLightIntensity).Min(0);
    f.Field("startLightIntensity", &T::startLightIntensity).Min(0);
    f.Field("transitionSpeed", &T::transitionSpeed).Unit("units/s").Min(0);
    f.Field("activeSuns", &T::activeSuns);
    f.Field("targetLighting", &T::targetLighting);
    f.Field("prevLighting", &T::prevLighting);
    f.Field("targetColor", &T::targetColor);
    f.Field("prevColor", &T::prevColor);
    f.Field("cam", &T::cam);
    f.Property("lightIntensity", &T::lightIntensity, &T::lightIntensity);
}

}  // namespace game
