/*
 * Converts points between world, camera, viewport and screen space, builds the matching matrices,
 * and enters or leaves the render service's camera list as the component is enabled or disabled.
 * Screen conversions are chained from the viewport ones, which pass through ViewportToCamera or
 * CameraToViewport, where field of view and aspect come in. Pixel sizes come from the target
 * texture if there is one, otherwise from the screen, and the aspect follows them until it is set
 * by hand.
 */
#include "engine/rendering/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/rendering/RenderService.h"
#include "engine/rendering/RenderTarget.h"

namespace engine {

Camera* Camera::main() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    // Without a runtime or a render service there is no camera list to search, so the result is
    // null.
    auto* service = rt->FindService<RenderService>();
    if (!service) return nullptr;
    for (Camera* c : service->EnabledCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    Runtime* rt = Runtime::Current();
    auto* service = rt ? rt->FindService<RenderService>() : nullptr;
    if (!service) return {};
    auto cameras = service->EnabledCameras();
    // Stable, because cameras of equal depth must keep the order the service lists them in. Only
    // the local copy is sorted.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return cameras;
}

void Camera::OnEnable() {
    if (Runtime* rt = Runtime::Current()) rt->GetService<RenderService>().AddCamera(*this);
}

void Camera::OnDisable() {
    // A missing runtime or service is tolerated, as there is then no list to leave.
    if (Runtime* rt = Runtime::Current())
        if (auto* service = rt->FindService<RenderService>()) service->RemoveCamera(*this);
}

void Camera::fieldOfView(float degrees) {
    // Written as a negated range test so that NaN, which fails both comparisons, is reported too.
    if (!(degrees >= 1.0f && degrees <= 179.0f))
        Log::Warning("Camera on '" + name() + "': field of view " + std::to_string(degrees) +
                     " is outside [1, 179] degrees; clamped");
    // std::clamp would let NaN through, so it gets the default of 60; 200 becomes 179. The limits
    // keep half the angle below 90 degrees, where the tangent is still finite.
    fieldOfView_ = std::isnan(degrees) ? 60.0f : std::clamp(degrees, 1.0f, 179.0f);
}

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    // A picture with no height yields 1 instead of a division by zero; 1920 x 1080 yields 1.78.
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

void Camera::aspect(float value) {
    // The negated test rejects zero, negatives and NaN, and infinity is checked apart.
    // CameraToViewport divides by a width scaled by the aspect, so a bad value would spoil every
    // projection.
    if (!(value > 0.0f) || std::isinf(value)) {
        Log::Error("Camera on '" + name() + "': aspect " + std::to_string(value) + " is not a positive number; kept " +
                   std::to_string(aspect()));
        return;
    }
    aspect_ = value;
    aspectSet_ = true;
}

int Camera::pixelWidth() const { return targetTexture_ ? targetTexture_->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture_ ? targetTexture_->height() : Screen::height(); }

Vector3 Camera::ViewportToCamera(const Vector3& v) const {
    // Half the height of the view at depth z. At 60 degrees and z = 10 it is 5.77, and a 16:9
    // aspect makes the half width 10.26, so viewport (1, 1) maps to (10.26, 5.77, 10).
    const float halfHeight = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad) * v.z;
    const float halfWidth = halfHeight * aspect();
    return {(v.x * 2.0f - 1.0f) * halfWidth, (v.y * 2.0f - 1.0f) * halfHeight, v.z};
}

Vector3 Camera::CameraToViewport(const Vector3& p) const {
    // A point on the camera plane has no projection; keep the result finite.
    float z = p.z;
    // The nudge keeps the sign of z. Behind the camera the half sizes turn negative and x and y
    // come out mirrored; the unchanged p.z in the result lets a caller recognise such points.
    if (std::fabs(z) < 1e-7f) z = z < 0 ? -1e-7f : 1e-7f;
    const float halfHeight = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad) * z;
    const float halfWidth = halfHeight * aspect();
    return {(p.x / halfWidth + 1.0f) * 0.5f, (p.y / halfHeight + 1.0f) * 0.5f, p.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform& t = transform();
    // Uses position and rotation only, so the object's scale has no effect, in line with
    // worldToCameraMatrix.
    return t.position() + t.rotation() * ViewportToCamera(viewport);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    // Undoes ViewportToWorldPoint in reverse order: the position is subtracted before the rotation
    // is inverted.
    return CameraToViewport(glm::inverse(t.rotation()) * (world - t.position()));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    // At least one pixel, so an empty picture doesn't cause a division by zero.
    const float w = static_cast<float>(std::max(1, pixelWidth()));
    const float h = static_cast<float>(std::max(1, pixelHeight()));
    return {s.x / w, s.y / h, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Transform& t = transform();
    // The near-plane point serves as both origin and direction, so the near distance must be above
    // 0: at 0 it coincides with the camera and has no direction to normalise.
    Vector3 onNear = ViewportToCamera({viewport.x, viewport.y, nearClipPlane_});
    return {t.position() + t.rotation() * onNear, t.rotation() * Normalized(onNear)};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Rotation applies first, then translation; the inverse of this pose takes world points into
    // camera space.
    Matrix4x4 cameraToWorld = glm::translate(Matrix4x4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
    // Takes the same angle and aspect as CameraToViewport, so drawn geometry lands where
    // WorldToScreenPoint puts it.
    return glm::perspectiveLH_ZO(fieldOfView_ * Mathf::Deg2Rad, aspect(), nearClipPlane_, farClipPlane_);
}

ENGINE_FIELDS(Camera) {
    f.Property("fieldOfView", &T::fieldOfView, &T::fieldOfView).Unit("degrees").Range(1, 179);
    f.Property("nearClipPlane", &T::nearClipPlane, &T::nearClipPlane).Unit("units").Min(0);
    f.Property("farClipPlane", &T::farClipPlane, &T::farClipPlane).Unit("units");
    f.Property("depth", &T::depth, &T::depth);
    f.Property("backgroundColor", &T::backgroundColor, &T::backgroundColor);
    // The names follow the declaration order of CameraClearFlags; keep the two in step.
    f.Property("clearFlags", &T::clearFlags, &T::clearFlags).Names({"Skybox", "SolidColor", "Depth", "Nothing"});
    f.Property("cullingMask", &T::cullingMask, &T::cullingMask);
}

}  // namespace engine
