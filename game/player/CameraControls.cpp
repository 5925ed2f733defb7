/*
 * Turns touch input into a view direction and keeps eye and capsule height in step with how the
 * player moves. Update checks the references, then branches on the shared state: World eases the
 * heights and applies the look input, Locked only reads the angles back, and another state leaves
 * the view alone. Both branches meet in yRot and xRot, which free look advances and a locked view
 * overwrites. Field of view runs apart from this, driven by the setting's change event.
 */
#include "game/player/CameraControls.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/input/FixedTouchField.h"

namespace game {

ENGINE_MESSAGES(CameraControls) { m.Op("UpdateFOV", &CameraControls::UpdateFOV); }

// The heights read here are the targets the player stands back up to, so they are taken before
// Update can change them. yRot starts from the placed rotation; left at 0, the first free look
// would turn the object away from it.
void CameraControls::Start() {
    if (auto* c = controller.Get()) defaultControllerHeight = c->height();
    yRot = engine::EulerAngles(transform().localRotation()).y;
    if (state) state->SetState(PlayerState::State::World);
    if (auto* pivot = camPivot.Get()) walkingHeight = pivot->localPosition().y;
    // Bound to this component: a destroyed camera is dropped by the setting, never called.
    if (FOV) FOV->OnValueChanged.Add(this, &CameraControls::UpdateFOV);
    else engine::Log::Error("CameraControls on '" + name() + "': missing FOV; the field of view stays as set");
    Ready();
}

void CameraControls::OnDestroy() {
    if (FOV) FOV->OnValueChanged.Remove(this, &CameraControls::UpdateFOV);
}

// cam and FOV are not checked here, because only UpdateFOV needs them and the view can turn
// without them.
bool CameraControls::Ready() {
    std::string missing;
    auto need = [&](bool present, const char* what) {
        if (present) return;
        missing += missing.empty() ? what : std::string(", ") + what;
    };
    need(state != nullptr, "state");
    need(movement.IsAlive(), "movement");
    need(controller.IsAlive(), "controller");
    need(camPivot.IsAlive(), "camPivot");
    need(sensitivity != nullptr, "sensitivity");
    if (missing.empty()) {
        missing_.Clear();
        return true;
    }
    missing_.SayKeyed(*this, "missing", "missing " + missing + "; the view does not move");
    return false;
}

float CameraControls::GetSensitivity() const {
    return engine::Lerp(minSensitivity, maxSensitivity, sensitivity ? sensitivity->Value() : 0.0f);
}

void CameraControls::UpdateFOV() {
    engine::Camera* camera = cam.Get();
    if (!camera || !FOV) {
        engine::Log::Error("CameraControls on '" + name() + "': missing " + (camera ? "FOV" : "cam") +
                           "; the field of view is not changed");
        return;
    }
    camera->fieldOfView(engine::Lerp(minFOV, maxFOV, FOV->Value()));
}

void CameraControls::InputMove() { lookAxis = FixedTouchField::TouchDist.get() * 0.1f; }

// The drag is scaled by 0.1 twice, here and in InputMove. With the default limits and a setting of
// 0.5, sensitivity is 55, so a drag of 20 gives a lookAxis of 2 and a turn of 2 * 55 * 0.1 = 11
// degrees.
void CameraControls::FreeRotateCamera() {
    const float s = GetSensitivity();
    yRot += lookAxis.x * s * 0.1f;
    xRot -= lookAxis.y * s * 0.1f;
    // Clamping the stored angle, not just the rotation, means a drag past straight up or down
    // leaves no excess to unwind.
    xRot = engine::Clamp(xRot, -90.0f, 90.0f);
    transform().rotation(engine::Euler(0, yRot, 0));
    camPivot->localRotation(engine::Euler(xRot, 0, 0));
}

// Yaw comes from the world rotation because a look-at turns the pivot alone; FreeRotateCamera then
// gives that yaw to the object and resets the pivot to pure pitch.
void CameraControls::UpdateRotVals() {
    float pitch = engine::EulerAngles(camPivot->localRotation()).x;
    if (pitch > 90) pitch -= 360;  // [0, 360) back to a signed tilt: 350 is 10 degrees up
    xRot = pitch;
    yRot = engine::EulerAngles(camPivot->rotation()).y;
}

void CameraControls::Update() {
    if (!Ready()) return;
    const float dt = engine::Time::deltaTime();
    if (state->cameraState() == PlayerState::State::World) {
        PlayerMovement& mv = *movement;
        float eye, capsule;
        if (mv.IsState(PlayerMovement::MoveState::sliding) || mv.IsState(PlayerMovement::MoveState::crawling)) {
            eye = crawlingHeight;
            // With the default values, a curve value of 1 raises the target from 0.2 to 0.4.
            if (mv.isPulling()) eye += crawlUpCamDist * mv.crawlCurve.Evaluate(mv.crawlCurveValue());
            capsule = crawlingControllerHeight;
        } else {
            eye = walkingHeight;
            capsule = defaultControllerHeight;
        }
        const engine::Vector3 local = camPivot->localPosition();
        // At the default 2 units per second, an eye going from 0.8 to 0.2 takes 0.3 seconds, and a
        // capsule going from 2 to 1 takes 0.5.
        camPivot->localPosition(engine::MoveTowards(local, engine::Vector3(local.x, eye, local.z), duckSpeed * dt));
        controller->height(engine::MoveTowards(controller->height(), capsule, duckSpeed * dt));
        InputMove();
        FreeRotateCamera();
    }
    if (state->cameraState() == PlayerState::State::Locked) UpdateRotVals();
}

ENGINE_FIELDS(CameraControls) {
    f.Field("state", &T::state);
    f.Field("movement", &T::movement);
    f.Field("controller", &T::controller);
    f.Field("camPivot", &T::camPivot);
    f.Field("cam", &T::cam);
    f.Field("sensitivity", &T::sensitivity).Range(0, 1);
    f.Field("FOV", &T::FOV).Range(0, 1);
    f.Field("minSensitivity", &T::minSensitivity).Unit("degrees").Min(0);
    f.Field("maxSensitivity", &T::maxSensitivity).Min(0);
    f.Field("minFOV", &T::minFOV).Unit("degrees");
    f.Field("maxFOV", &T::maxFOV).Unit("degrees");
    f.Field("crawlUpCamDist", &T::crawlUpCamDist).Unit("units");
    f.Field("duckSpeed", &T::duckSpeed).Unit("units/s").Min(0);
    f.Field("crawlingHeight", &T::crawlingHeight).Unit("units");
    f.Field("crawlingControllerHeight", &T::crawlingControllerHeight).Unit("units").Min(0);
    f.Field("walkingHeight", &T::walkingHeight).Unit("units");
    f.Field("lookAxis", &T::lookAxis);
    f.Field("yRot", &T::yRot).Unit("degrees");
    f.Field("xRot", &T::xRot).Unit("degrees").Range(-90, 90);
    f.Field("defaultControllerHeight", &T::defaultControllerHeight).Unit("units");
}

}  // namespace game
