/*
 * Pins down the conventions of the math helpers with answers that can be worked out by hand: axis
 * directions and rotation signs, Euler angles, rounding, clamping and interpolation, and the shape
 * of animation curves between and beyond their keys.
 */
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"

using namespace engine;

namespace {

void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, ConventionsOfYawPitchAndLookRotation) {
    ExpectVec(Euler(0, 90, 0) * kVectorForward, kVectorRight);  // positive yaw: +Z toward +X
    ExpectVec(Euler(90, 0, 0) * kVectorForward, kVectorDown);   // positive pitch: forward turns down
    ExpectVec(LookRotation(kVectorRight) * kVectorForward, kVectorRight);
    ExpectVec(LookRotation(kVectorRight) * kVectorUp, kVectorUp);
    ExpectVec(LookRotation(kVectorUp) * kVectorForward, kVectorUp);  // degenerate up: still faces it
}

TEST(MathTest, EulerAnglesRoundTripInZeroTo360) {
    for (Vector3 e :
         {Vector3(10, 20, 30), Vector3(350, 0, 0), Vector3(0, 270, 0), Vector3(45, 135, 300), Vector3(0, 0, 0)}) {
        // Different angle triples can describe the same rotation, so the result is judged by its
        // range and by the angle between the two rotations, not by comparing triples.
        Vector3 back = EulerAngles(Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_LT(Angle(Euler(back), Euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectVec(EulerAngles(Euler(-10, 0, 0)), Vector3(350, 0, 0), 1e-3f);
}

TEST(MathTest, ScalarHelpers) {
    EXPECT_EQ(RoundToInt(2.5f), 2);  // ties to even
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundToInt(-2.5f), -2);
    EXPECT_EQ(FloorToInt(-0.5f), -1);
    // An empty range has no length to divide by; the result is 0.
    EXPECT_FLOAT_EQ(InverseLerp(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(InverseLerp(0, 10, 15), 1.0f);
    EXPECT_FLOAT_EQ(Lerp(0, 10, 2), 10.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(0, 10, 2), 20.0f);
    EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3.0f);
    // Only 1 is left and the step is 3, so it stops at the target without overshooting.
    EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10.0f);
    EXPECT_FLOAT_EQ(Clamp01(-1), 0.0f);
    ExpectVec(MoveTowards(Vector3(0), Vector3(10, 0, 0), 4), Vector3(4, 0, 0));
    EXPECT_NEAR(Angle(kVectorForward, kVectorRight), 90.0f, 1e-4f);
    // The dot product 6 over the squared length 4 gives 1.5 times (2, 0, 0), so the length of the
    // axis does not matter.
    ExpectVec(Project(Vector3(3, 4, 0), Vector3(2, 0, 0)), Vector3(3, 0, 0));
    EXPECT_NEAR(Angle(RotateTowards(Quaternion(1, 0, 0, 0), Euler(0, 90, 0), 30), Quaternion(1, 0, 0, 0)), 30.0f,
                1e-3f);
    ExpectVec(Slerp(kVectorForward, kVectorRight, 0.5f), Normalized(Vector3(1, 0, 1)));
}

TEST(MathTest, AnimationCurveIsHermiteAndClampedOutsideItsKeys) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 2.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(-5), 0.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(9), 4.0f);
    // With both slopes zero the curve is 3t² - 2t³, which gives 0.5 at the middle and 0.15625 at a
    // quarter.
    AnimationCurve ease{{0, 0, 0, 0}, {1, 1, 0, 0}};
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.25f), 0.25f);  // flat tangents: slow start
    AnimationCurve bump;
    bump.AddKey({1, 1, 0, 0});
    bump.AddKey({0, 0, 0, 0});  // inserted in time order
    EXPECT_FLOAT_EQ(bump.keys().front().time, 0.0f);
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0.0f);
}

}  // namespace
