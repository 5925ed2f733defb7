/*
 * Drives a character controller through small box scenes and checks where it ends up, what contact
 * it reports and how shape changes act on it. Several tests first press the player down for a few
 * frames so that it starts on the ground, then walk it at a constant velocity and compare its
 * position with the geometry. Tests that repeat a scene destroy its objects between passes, since
 * leftovers would stand in the way of the next one.
 */
#include "PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class CharacterControllerTest : public PhysicsTest {};

TEST_F(CharacterControllerTest, FallsByExactlyTheDisplacementWithNothingBelow) {
    auto& cc = Player({0, 10, 0});
    for (int i = 1; i <= 20; ++i) {
        Tick();
        auto flags = cc.Move({0, -3 * Time::deltaTime(), 0});
        EXPECT_EQ(flags, CollisionFlags::None);
        EXPECT_FALSE(cc.isGrounded());
        // Velocity is the distance covered divided by the frame time, so an unhindered move gives
        // back the -3 it was made from.
        EXPECT_NEAR(cc.velocity().y, -3, 1e-3f);
    }
    // Twenty frames of 0.02 s at 3 m/s make 1.2 m, so the player ends at 8.8.
    EXPECT_NEAR(cc.transform().position().y, 10 - 20 * 3 * 0.02f, 1e-5f);
    cc.Move({0.25f, 0, -0.5f});
    // Both offsets are exact in binary and start from zero, so they can be compared without a
    // tolerance.
    EXPECT_EQ(cc.transform().position().x, 0.25f);
    EXPECT_EQ(cc.transform().position().z, -0.5f);
}

TEST_F(CharacterControllerTest, LandsAndStaysGrounded) {
    Floor();
    auto& cc = Player({0, 1, 0});
    // Thirty frames ask for 3 m of fall over a 1 m drop, so the player is pressed against the
    // floor well before the end.
    Walk(cc, {0, -5, 0}, 30);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, cc.skinWidth, 0.01f) << "rests a skin above the floor";
    EXPECT_TRUE(Any(cc.Move({0.1f, 0, 0}) & CollisionFlags::Below)) << "ground within the skin counts";
    EXPECT_NEAR(cc.transform().position().x, 0.1f, 1e-4f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    Floor();
    Box("Wall", {0, 1, 3}, {20, 2, 1});  // its face at z = 2.5
    auto& cc = Player({0, 0.1f, 0});
    Walk(cc, {0, -2, 0}, 5);
    // One second of walking asks for 2 m along x and 4 m along z. The wall may take the z part,
    // but nearly all of the x part must remain.
    Walk(cc, {2, -2, 4}, 50);  // diagonally into the wall
    const Vector3 p = cc.transform().position();
    EXPECT_NEAR(p.z, 2.5f - cc.radius() - cc.skinWidth, 0.03f) << "held off the wall";
    EXPECT_GT(p.x, 1.7f) << "slid along it";
    EXPECT_TRUE(Any(cc.collisionFlags() & CollisionFlags::Sides));
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsStepsWithinTheStepOffset) {
    struct Case {
        float step;
        bool climbed;
    };
    for (auto [step, climbed] : {Case{0.1f, true}, Case{0.25f, true}, Case{0.45f, false}}) {
        Floor();
        // Half the step's height as its centre puts its foot on the floor; its front face is at z
        // = 2.
        Box("Step", {0, step / 2, 3}, {10, step, 2});
        auto& cc = Player({0, 0.1f, 0});
        cc.stepOffset = 0.3f;
        Walk(cc, {0, -2, 0}, 5);
        Walk(cc, {0, -2, 3}, 50);
        const Vector3 p = cc.transform().position();
        if (climbed) {
            EXPECT_NEAR(p.y, step + cc.skinWidth, 0.02f) << step;
            EXPECT_GT(p.z, 2.5f) << step;
        } else {
            EXPECT_LT(p.y, 0.1f) << step;
            EXPECT_LT(p.z, 2.0f - cc.radius() + 0.01f) << step;
        }
        // The player and then each box are removed, so the next case meets only its own step.
        DestroyImmediate(cc.gameObject());
        while (auto* t = FindObjectOfType<BoxCollider>()) DestroyImmediate(t->gameObject());
    }
}

TEST_F(CharacterControllerTest, DoesNotWalkUpSlopesBeyondTheLimit) {
    Floor();
    for (auto [angle, up] : {std::pair{20.0f, true}, std::pair{60.0f, false}}) {
        // Its foot meets the floor near z = 7.7.
        auto& ramp = Box("Ramp", {0, 0, 8}, {10, 0.2f, 10}, {-angle, 0, 0});
        auto& cc = Player({0, 0.1f, 0});
        Walk(cc, {0, -2, 0}, 5);
        // The walk asks for 10 m, enough to pass the foot of the ramp, so a player still short of
        // z = 8 was held by the slope.
        Walk(cc, {0, -2, 5}, 100);
        if (up) {
            EXPECT_GT(cc.transform().position().y, 0.5f) << angle;
        } else {
            EXPECT_LT(cc.transform().position().y, 0.5f) << angle;
            EXPECT_LT(cc.transform().position().z, 8.0f) << angle;
        }
        DestroyImmediate(cc.gameObject());
        DestroyImmediate(ramp.gameObject());
    }
}

TEST_F(CharacterControllerTest, ShapeChangesApplyAtOnce) {
    Floor();
    Box("Ceiling", {0, 2.2f, 3}, {10, 0.4f, 2});  // underside at 2.0
    auto& cc = Player({0, 0.1f, 0});
    Walk(cc, {0, -2, 0}, 5);
    Walk(cc, {0, -2, 3}, 30);
    EXPECT_LT(cc.transform().position().z, 2.0f) << "too tall to pass";
    cc.height(1.2f);
    // The centre at half the new height keeps the bottom of the capsule at the object's origin.
    cc.center({0, 0.6f, 0});
    Walk(cc, {0, -2, 3}, 60);
    EXPECT_GT(cc.transform().position().z, 4.0f) << "crawled under";
    RaycastHit hit;
    // The ray starts at 1.6, above the lowered top but inside the old 2 m shape, and so measures
    // the height the physics scene now uses.
    ASSERT_TRUE(Physics::Raycast({0, 1.6f, cc.transform().position().z}, kVectorDown, hit, 5, Physics::AllLayers));
    EXPECT_EQ(hit.collider->name(), "Player");
    EXPECT_NEAR(hit.point.y, cc.transform().position().y + 1.2f, 1e-3f);
}

TEST_F(CharacterControllerTest, MoveOnAnInactiveControllerFailsSoftly) {
    auto& cc = Player({0, 0, 0});
    cc.gameObject().SetActive(false);
    EXPECT_EQ(cc.Move({1, 0, 0}), CollisionFlags::None);
    // A refused move must leave the position untouched.
    EXPECT_EQ(cc.transform().position(), Vector3(0));
    EXPECT_TRUE(log().Contains("CharacterController.Move called on inactive controller 'Player'", LogType::Error));
}

TEST_F(CharacterControllerTest, IsDeterministic) {
    auto run = [&] {
        Floor();
        Box("Wall", {1, 1, 3}, {3, 2, 1}, {0, 30, 0});
        auto& cc = Player({0, 0.5f, 0});
        Walk(cc, {0.5f, -2, 3}, 60);
        Vector3 p = cc.transform().position();
        while (auto* t = FindObjectOfType<BoxCollider>()) DestroyImmediate(t->gameObject());
        DestroyImmediate(cc.gameObject());
        return p;
    };
    // Each run builds and clears its own scene, and the positions must match exactly, with no
    // tolerance.
    EXPECT_EQ(run(), run());
}

}  // namespace

#include "engine/physics/PhysicsTweens.h"

namespace {

TEST_F(CharacterControllerTest, DOHeightTweensTheCapsule) {
    auto& cc = Player({0, 0, 0});
    auto tween = DOHeight(cc, 1, 0.5f);
    // Half a second is about 25 frames of 0.02 s, well within the limit of 100.
    TickUntil([&] { return !tween.IsActive(); }, 100);
    EXPECT_FLOAT_EQ(cc.height(), 1);
    // The tween dies with the controller.
    auto again = DOHeight(cc, 2, 1);
    DestroyImmediate(cc.gameObject());
    // Three frames are far less than the tween's one second, so it can only have ended because its
    // controller is gone.
    Ticks(3);
    EXPECT_FALSE(again.IsActive());
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
