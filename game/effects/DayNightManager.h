#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/FogVolume.h"
#include "engine/rendering/Light.h"

namespace game {

/// Sits on the player's camera and owns the scene's suns and the fog of the
/// render volume: the sun intensity moves toward a target at a set speed and
/// the fog colour follows in step; the fog distance and the far clipping plane
/// can be moved at once.
class DayNightManager : public engine::Behaviour {
    ENGINE_TYPE(DayNightManager)
public:
    /// The volume whose profile holds the fog override.
    engine::Ref<engine::FogVolume> volume;
    /// Sun templates: one copy each is made at (0, 100, 0) before the first frame.
    std::vector<std::shared_ptr<engine::Prefab>> SunPrefabs;
    engine::Color dayFogColor{0.5f, 0.5f, 0.5f, 1};      ///< Fog colour by day.
    float dayLightIntensity = 1.5f;                      ///< Sun intensity by day. [>= 0]
    engine::Color nightFogColor{0.05f, 0.05f, 0.1f, 1};  ///< Fog colour by night.
    float nightLightIntensity = 0;                       ///< Sun intensity by night. [>= 0]
    float startLightIntensity = 1.5f;                    ///< Sun intensity at start. [>= 0]
    float transitionSpeed = 0.5f;                        ///< Intensity units per second of game time. [>= 0]

    /// The current sun intensity; setting it gives every sun light that still exists that intensity.
    float lightIntensity() const { return lightIntensity_; }
    void lightIntensity(float value);

    /// The lights of the suns made at start.
    std::vector<engine::Ref<engine::Light>> activeSuns;
    /// The fog override found in the volume's profile at start; nullptr without one.
    engine::FogOverride* f() const;
    float targetLighting = 0;   ///< The intensity being approached.
    float prevLighting = 0;     ///< The target before it.
    engine::Color targetColor;  ///< The fog colour being approached.
    engine::Color prevColor;    ///< The target colour before it.
    /// The camera on the same object.
    engine::Ref<engine::Camera> cam;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetDay();
    void SetNight();
    void SetCustom(const engine::Color& fogColor, float lightingIntensity);
    /// As above, and at once moves the fog's far distance to distance and the far clipping plane to distance + 15.
    void SetCustom(const engine::Color& fogColor, float lightingIntensity, float distance);

private:
    /// The set-up of the first frame; an aim that comes first (a trigger in the
    /// first physics step) runs it early so the aim is not overwritten.
    void SetUp();
    void Aim(const engine::Color& color, float intensity);

    float lightIntensity_ = 0;
    std::shared_ptr<engine::VolumeProfile> profile_;  // keeps the fog override alive
    bool setUp_ = false;
};

}  // namespace game
