#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Check.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/CharacterController.h"
#include "engine/rendering/Camera.h"
#include "game/core/ObjectFloat.h"
#include "game/core/PlayerState.h"
#include "game/player/PlayerMovement.h"

namespace game {

/// The first-person view, on the player's object. Looking left and right turns
/// the whole object (so walking follows the view); looking up and down tilts
/// only the camera pivot. While sliding or crawling it lowers the eye and the
/// capsule, and lifts the eye along the pull curve during a pull.
class CameraControls : public engine::Behaviour {
    ENGINE_TYPE(CameraControls)
public:
    /// Shared player state: World looks freely, Locked follows a look-at target, UI does nothing.
    std::shared_ptr<PlayerState> state;
    engine::Ref<PlayerMovement> movement;                 ///< Read for its move state and pull.
    engine::Ref<engine::CharacterController> controller;  ///< The capsule whose height changes.
    engine::Ref<engine::Transform> camPivot;              ///< Child carrying the camera: pitch and eye height.
    engine::Ref<engine::Camera> cam;                      ///< Its field of view follows the setting.
    std::shared_ptr<ObjectFloat> sensitivity;             ///< Look sensitivity setting, a fraction. [0, 1]
    std::shared_ptr<ObjectFloat> FOV;                     ///< Field-of-view setting, a fraction. [0, 1]
    float minSensitivity = 10;           ///< Sensitivity at fraction 0; a pixel turns 0.01 × this, degrees. [>= 0]
    float maxSensitivity = 100;          ///< Sensitivity at fraction 1. [>= 0]
    float minFOV = 50;                   ///< Vertical field of view at fraction 0, degrees. (0, 180)
    float maxFOV = 90;                   ///< Vertical field of view at fraction 1, degrees. (0, 180)
    float crawlUpCamDist = 0.2f;         ///< Extra eye height at the peak of the pull curve, units.
    float duckSpeed = 2;                 ///< Eye and capsule height change, units per second. [>= 0]
    float crawlingHeight = 0.2f;         ///< Eye height (pivot's local height) while sliding or crawling, units.
    float crawlingControllerHeight = 1;  ///< Capsule height while sliding or crawling, units. [>= 0]
    float walkingHeight = 0.8f;          ///< Eye height while walking, units; replaced on start by the pivot's.

    engine::Vector2 lookAxis{0};        ///< This frame's look input.
    float yRot = 0;                     ///< Yaw of the player object, degrees.
    float xRot = 0;                     ///< Pitch of the pivot, degrees, positive looking down. [-90, 90]
    float defaultControllerHeight = 2;  ///< The walking capsule height, taken on start, units.

    /// Sensitivity for the setting's fraction (clamped to [0, 1]).
    float GetSensitivity() const;
    /// Applies the field-of-view setting to the camera; runs when the setting changes.
    void UpdateFOV();
    /// This frame's look input from the look pad.
    void InputMove();
    /// Turns the object by yaw and the pivot by pitch from the look input.
    void FreeRotateCamera();
    /// Reads yaw and pitch back from the pivot, so free look resumes where a look-at left it.
    void UpdateRotVals();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Ready();
    engine::LogOnce missing_;
};

}  // namespace game
