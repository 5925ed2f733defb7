#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class RenderTarget;

/// A half-line in world space.
struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};  ///< Unit length.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// What a camera does to its target before it draws.
enum class CameraClearFlags {
    Skybox,      ///< Clears to the background colour (no sky is drawn yet).
    SolidColor,  ///< Clears to the background colour.
    Depth,       ///< Keeps the picture of the cameras drawn before it.
    Nothing,
};

/// A perspective view from its object's pose: +Z of the object looks into the
/// picture, +Y is up on screen. Screen points are pixels from the bottom-left
/// corner with z the distance along the view axis; viewport points are the
/// same in [0, 1] across the picture.
class Camera : public Behaviour {
    ENGINE_TYPE(Camera)
public:
    /// The first enabled camera on an active object tagged "MainCamera", in the order they were enabled; nullptr if
    /// none.
    static Camera* main();
    /// Enabled cameras on active objects, in drawing order (depth, then enable order).
    static std::vector<Camera*> allCameras();

    /// Vertical field of view, degrees. [1, 179]
    float fieldOfView() const { return fieldOfView_; }
    void fieldOfView(float degrees);
    /// Distance of the near plane, units. [> 0]
    float nearClipPlane() const { return nearClipPlane_; }
    void nearClipPlane(float value) { nearClipPlane_ = value; }
    /// Distance of the far plane, units. [> nearClipPlane]
    float farClipPlane() const { return farClipPlane_; }
    void farClipPlane(float value) { farClipPlane_ = value; }
    /// Width over height of the view; follows the pixel size until set, and again after ResetAspect.
    float aspect() const;
    void aspect(float value);
    void ResetAspect() { aspectSet_ = false; }
    /// Drawing order among cameras: lower first.
    float depth() const { return depth_; }
    void depth(float value) { depth_ = value; }
    const Color& backgroundColor() const { return backgroundColor_; }
    void backgroundColor(const Color& value) { backgroundColor_ = value; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void clearFlags(CameraClearFlags value) { clearFlags_ = value; }
    /// Layers drawn, one bit a layer.
    int cullingMask() const { return cullingMask_; }
    void cullingMask(int value) { cullingMask_ = value; }
    /// Where the camera draws; none: the screen.
    const std::shared_ptr<RenderTarget>& targetTexture() const { return targetTexture_; }
    void targetTexture(std::shared_ptr<RenderTarget> value) { targetTexture_ = std::move(value); }

    /// Size a camera with image passes draws its scene at, and its passes run at before the
    /// last one scales up to the picture (point-filtered); 0 x 0: the picture's own size. An
    /// image pass that throws resolution away sets it, so the pixels it would drop are never
    /// drawn. Ignored by cameras that keep the earlier picture (Depth, Nothing).
    int renderWidth() const { return renderWidth_; }
    int renderHeight() const { return renderHeight_; }
    void renderSize(int width, int height) {
        renderWidth_ = width;
        renderHeight_ = height;
    }

    /// Size of the picture in pixels: the target texture's, else the screen's.
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// The ray from the near plane through a screen point, away from the camera.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    /// World to camera space (left-handed: +Z ahead), ignoring the object's scale.
    Matrix4x4 worldToCameraMatrix() const;
    /// Camera space to clip space: x, y in [-w, w], depth in [0, w] from near to far.
    Matrix4x4 projectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera space point from viewport coordinates and view depth, and back.
    Vector3 ViewportToCamera(const Vector3& viewport) const;
    Vector3 CameraToViewport(const Vector3& p) const;

    float fieldOfView_ = 60;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000;
    float aspect_ = 16.0f / 9.0f;
    bool aspectSet_ = false;
    float depth_ = 0;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 0};
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    int cullingMask_ = -1;
    int renderWidth_ = 0;
    int renderHeight_ = 0;
    std::shared_ptr<RenderTarget> targetTexture_;
};

}  // namespace engine
