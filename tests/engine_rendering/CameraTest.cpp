/*
 * Checks a camera's conversions between world, viewport and screen, its rays and matrices, and how
 * cameras are found and ordered. Screen points are in pixels from the bottom-left corner, viewport
 * points run from 0 to 1, and in both z is the depth along the view, not a pixel value. The
 * expected numbers assume the test screen of 1920 by 1080 until a test sets another resolution or
 * a render target. Conversions are tested both against hand-computed points and against each
 * other.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderTarget.h"

#include "EngineTest.h"

using namespace engine;

namespace {

class CameraTest : public testing_support::EngineTest {
protected:
    Camera& MakeCamera(const Vector3& position, const Vector3& euler) {
        auto& obj = Make("Camera");
        obj.transform().position(position);
        obj.transform().eulerAngles(euler);
        return *obj.AddComponent<Camera>();
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ScreenToWorldAndBackRoundTrip) {
    Camera& cam = MakeCamera({3, 1.5f, -2}, {15, 40, 0});
    cam.fieldOfView(70);
    // The points include screen corners, one outside the screen, and depths from 0.3 to 1000,
    // since the conversion must neither clamp nor depend on visibility.
    for (Vector3 screen : {Vector3(0, 0, 0.3f), Vector3(1920, 1080, 5), Vector3(960, 540, 12), Vector3(123, 987, 50),
                           Vector3(-200, 1500, 2), Vector3(1919.5f, 0.5f, 1000)}) {
        Vector3 world = cam.ScreenToWorldPoint(screen);
        // Float error grows with distance, so the tolerance does too: 0.001 up to depth 1, but 1.0
        // at depth 1000.
        ExpectNear(cam.WorldToScreenPoint(world), screen, 1e-3f * std::max(1.0f, screen.z));
    }
    for (Vector3 world : {Vector3(3, 1.5f, 10), Vector3(-4, 7, 20), Vector3(8, -1, 1)}) {
        ExpectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(world)), world, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenPointsFollowTheLeftHandedView) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.fieldOfView(90);  // half height at distance d is d
    const float aspect = 1920.0f / 1080.0f;
    // The centre lies straight ahead (+Z); the bottom-left corner is the screen origin.
    ExpectNear(cam.ScreenToWorldPoint({960, 540, 10}), {0, 0, 10});
    // At depth 10 the half height is 10 and the half width 10 * 16 / 9 = 17.8, so pixel (0, 0)
    // lies that far to the left and down.
    ExpectNear(cam.ScreenToWorldPoint({0, 0, 10}), {-10 * aspect, -10, 10});
    ExpectNear(cam.ScreenToWorldPoint({1920, 1080, 2}), {2 * aspect, 2, 2});
    ExpectNear(cam.ViewportToWorldPoint({1, 0.5f, 4}), {4 * aspect, 0, 4});
    // With a 90 degree view, height 4 at depth 4 is exactly the top edge, so y is 1, while x = 0
    // is the middle, 0.5.
    ExpectNear(cam.WorldToViewportPoint({0, 4, 4}), {0.5f, 1, 4});

    // Turned 90 degrees to the right (+Z toward +X), the view looks along +X.
    cam.transform().eulerAngles({0, 90, 0});
    ExpectNear(cam.ScreenToWorldPoint({960, 540, 10}), {10, 0, 0});
    // Screen right is then world -Z.
    EXPECT_LT(cam.ScreenToWorldPoint({1920, 540, 10}).z, -1.0f);
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndGoThroughThePoint) {
    Camera& cam = MakeCamera({1, 2, 3}, {10, -30, 0});
    cam.nearClipPlane(0.5f);
    Ray ray = cam.ScreenPointToRay({400, 300, 0});
    // The ray's origin is the same pixel taken at the near distance of 0.5, not the camera's
    // position.
    ExpectNear(ray.origin, cam.ScreenToWorldPoint({400, 300, 0.5f}));
    EXPECT_NEAR(Magnitude(ray.direction), 1.0f, 1e-5f);
    Vector3 far = cam.ScreenToWorldPoint({400, 300, 30});
    // Any deeper point of the same pixel must lie on the ray, so the direction from the origin to
    // it is the ray's direction.
    ExpectNear(Normalized(far - ray.origin), ray.direction);
}

TEST_F(CameraTest, MatricesAgreeWithTheScreenConversion) {
    Camera& cam = MakeCamera({2, 0, -5}, {20, 30, 0});
    Vector3 world{4, 1, 6};
    // Matrices multiply column vectors, so the view matrix is applied first and the projection
    // second.
    Vector4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * Vector4(world, 1);
    Vector3 viewport = cam.WorldToViewportPoint(world);
    // Dividing by w gives -1 to 1 across the view; adding 1 and halving turns that into the
    // viewport's 0 to 1.
    EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, viewport.y, 1e-4f);
    EXPECT_NEAR(clip.w, viewport.z, 1e-4f);  // w is the view depth
}

TEST_F(CameraTest, PixelSizeAndAspectFollowScreenOrTarget) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(cam.pixelWidth(), 1920);
    EXPECT_EQ(cam.pixelHeight(), 1080);
    EXPECT_FLOAT_EQ(cam.aspect(), 1920.0f / 1080.0f);
    Screen::SetResolution(2400, 1080);
    EXPECT_EQ(cam.pixelWidth(), 2400);
    EXPECT_FLOAT_EQ(cam.aspect(), 2400.0f / 1080.0f);

    cam.aspect(480.0f / 270.0f);
    Screen::SetResolution(1000, 1000);
    EXPECT_FLOAT_EQ(cam.aspect(), 480.0f / 270.0f);  // set aspect holds until reset
    cam.aspect(0.0f);
    EXPECT_EQ(Errors(), 1);
    // A zero aspect is refused with one logged error, and the value set before stays.
    EXPECT_FLOAT_EQ(cam.aspect(), 480.0f / 270.0f);
    // The reset makes the aspect follow the pixel size again: 1 for the 1000 by 1000 screen, then
    // 320 / 200 = 1.6 for the target. Without it the fixed value would hold for the target as
    // well.
    cam.ResetAspect();
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);

    cam.targetTexture(std::make_shared<RenderTarget>(320, 200));
    EXPECT_EQ(cam.pixelWidth(), 320);
    EXPECT_EQ(cam.pixelHeight(), 200);
    EXPECT_FLOAT_EQ(cam.aspect(), 1.6f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& other = MakeCamera({}, {});
    EXPECT_EQ(Camera::main(), nullptr);  // untagged
    Camera& first = MakeCamera({}, {});
    first.gameObject().tag("MainCamera");
    Camera& second = MakeCamera({}, {});
    second.gameObject().tag("MainCamera");
    EXPECT_EQ(Camera::main(), &first);
    first.enabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera is still inactive, so the first is the only candidate, and destroying it
    // below leaves none.
    first.enabled(true);
    EXPECT_EQ(Camera::main(), &first);
    DestroyImmediate(first.gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

TEST_F(CameraTest, AllCamerasAreInDepthOrder) {
    Camera& a = MakeCamera({}, {});
    Camera& b = MakeCamera({}, {});
    Camera& c = MakeCamera({}, {});
    a.depth(1);
    b.depth(-1);
    c.depth(1);
    // Lower depth comes first. Cameras a and c share depth 1 and keep the order in which they were
    // made.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&b, &a, &c}));
}

}  // namespace
