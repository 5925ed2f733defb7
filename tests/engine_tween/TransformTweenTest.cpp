// Tweens of a transform's pose.
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"

#include "EngineTest.h"

using namespace engine;

namespace {

class TransformTweenTest : public testing_support::EngineTest {};

// Compares axis by axis, so a failure names the axis that is off.
void ExpectNear(const Vector3& got, const Vector3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(TransformTweenTest, PositionTweensMoveTheTransform) {
    auto& parent = Make("Parent");
    parent.transform().position(Vector3(10, 0, 0));
    auto& obj = Make("Item", &parent.transform());
    Transform& t = obj.transform();
    t.localPosition(Vector3(1, 2, 3));

    // The parent sits at x 10, so local (1, 2, 3) is world (11, 2, 3). Halfway to x 20 is 11 + 9 *
    // 0.5 = 15.5.
    DOMove(t, Vector3(20, 2, 3), 1).SetEase(Ease::Linear);
    Ticks(25);
    ExpectNear(t.position(), Vector3(15.5f, 2, 3));
    Ticks(25);
    ExpectNear(t.position(), Vector3(20, 2, 3));

    DOLocalMove(t, Vector3(0, 0, 0), 0.2f);
    Ticks(10);
    ExpectNear(t.localPosition(), Vector3(0, 0, 0));

    // One-axis tweens keep the other axes, so two of them combine.
    DOMoveY(t, 5, 0.2f);
    DOMoveX(t, 12, 0.2f);
    DOMoveZ(t, -1, 0.2f);
    Ticks(10);
    ExpectNear(t.position(), Vector3(12, 5, -1));
    // Only local y is driven here. The other axes still hold the world targets of the last step
    // less the parent's offset: 12 - 10 = 2 for x and -1 for z.
    DOLocalMoveY(t, 1, 0.2f);
    Ticks(10);
    ExpectNear(t.localPosition(), Vector3(2, 1, -1));
}

TEST_F(TransformTweenTest, RotationLookAtAndScale) {
    auto& obj = Make("Item");
    Transform& t = obj.transform();
    DORotate(t, Vector3(0, 90, 0), 0.2f);
    Ticks(10);
    EXPECT_NEAR(Angle(t.rotation(), Euler(0, 90, 0)), 0.0f, 0.01f);

    DOLocalRotate(t, Vector3(0, 0, 0), 0.2f);
    Ticks(10);
    EXPECT_NEAR(Angle(t.localRotation(), kQuaternionIdentity), 0.0f, 0.01f);

    DORotateQuaternion(t, Euler(30, 0, 0), 0.2f);
    Ticks(10);
    EXPECT_NEAR(Angle(t.rotation(), Euler(30, 0, 0)), 0.0f, 0.01f);

    // The facing is taken when the tween starts, from where the item then is.
    auto h = DOLookAt(t, Vector3(10, 0, 0), 0.2f);
    t.position(Vector3(0, 0, 10));
    Ticks(10);
    EXPECT_FALSE(h.IsActive());
    // From (0, 0, 10) to the target (10, 0, 0) the difference is (10, 0, -10), normalised because
    // forward has length one.
    ExpectNear(t.forward(), Normalized(Vector3(10, 0, -10)), 1e-3f);

    DOScale(t, 2.0f, 0.2f);
    Ticks(10);
    ExpectNear(t.localScale(), Vector3(2, 2, 2));
    DOScale(t, Vector3(1, 3, 1), 0.2f);
    Ticks(10);
    ExpectNear(t.localScale(), Vector3(1, 3, 1));
}

TEST_F(TransformTweenTest, BoundToTheTransformDiesWithItsObject) {
    auto& obj = Make("Door");
    bool called = false;
    // Both callbacks set the same flag, so it stays false only if the object's destruction
    // triggers neither of them.
    auto h =
        DOMove(obj.transform(), Vector3(0, 5, 0), 1).OnComplete([&] { called = true; }).OnKill([&] { called = true; });
    EXPECT_TRUE(Tween::IsTweening(obj.transform()));
    Ticks(5);
    Destroy(obj);
    // With the 5 frames before it this makes 65 frames of 0.02 s, past the tween's one second, so
    // a tween that lived on would have completed by now.
    Ticks(60);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(called);
    EXPECT_EQ(Errors(), 0);

    auto& other = Make("Other");
    auto h2 = DOMove(other.transform(), Vector3(0, 5, 0), 1);
    // Passing true writes the end value before the tween dies. The result is the number of tweens
    // ended.
    EXPECT_EQ(Tween::Kill(other.transform(), true), 1);
    ExpectNear(other.transform().position(), Vector3(0, 5, 0));
    EXPECT_FALSE(h2.IsActive());
}

}  // namespace
