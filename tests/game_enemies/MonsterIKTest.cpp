/*
 * Drives the two IK components one frame at a time on a small model and reads the resulting bone
 * angles, component fields and log lines. A test first places the boxes and player it needs, then
 * builds the model, ticks it and compares. The expected angles depend on a frame of 0.02 s, so the
 * tick counts and the speeds set here belong together. The monster half covers ceiling crouch and
 * head turning; the crawler half covers aligning a root with the floor below and the same head
 * turning.
 */
#include "game/enemies/CrawlerIK.h"
#include "game/enemies/MonsterIK.h"
#include "game/flow/LevelManager.h"

#include "BodyFixture.h"

namespace body_test {
namespace {

using engine::Euler;
using game::CrawlerIK;
using game::MonsterIK;

class MonsterIKTest : public BodyTest {
protected:
    // spineRest is the spine's bend in the animation's pose, the angle the crouch relaxes to when
    // no ceiling is found. Its default of 10 differs from the starting xRot of 0, so an untouched
    // spine can be told from a driven one.
    MonsterIK& Monster(bool ikActive, Quaternion spineRest = Euler(10, 0, 0)) {
        return MakeModel<MonsterIK>(
            "Monster", {0, 0, 0},
            [&](MonsterIK& ik) {
                ik.ikActive = ikActive;
                ik.lookWeight = 0.5f;
                ik.monsterHeight = 2;
                ik.crouchAngle = 40;
                ik.crouchSpeed = 100;  // 2 degrees a frame
            },
            spineRest);
    }
    // Euler angles read back in the 0 to 360 range, so a rest angle below zero has to be compared
    // through DeltaAngle.
    static float SpineX(MonsterIK& ik) { return Bone(ik, "Hips/Spine").localEulerAngles().x; }
};

TEST_F(MonsterIKTest, SpineBendsTowardItsCeilingShareAndRelaxesToTheAnimationsAngle) {
    auto& ceiling = Box("Ceiling", {0, 2, 0}, {4, 1, 4});  // underside 1.5 above the model
    MonsterIK& ik = Monster(true);
    Tick();
    EXPECT_TRUE(ik.isLowCeiling);
    EXPECT_NEAR(ik.ceilingDist, 1.5f, 1e-3f);
    EXPECT_NEAR(ik.xRot, 2, 1e-3f);  // crouchSpeed x frame time from 0
    EXPECT_NEAR(SpineX(ik), 2, 1e-2f);
    // From 2, the target of 30 is 14 steps of 2 away; the remaining ticks show that it holds there
    // without overshooting.
    Ticks(30);
    EXPECT_NEAR(ik.xRot, 30, 1e-3f);  // crouchAngle x 1.5 / 2
    EXPECT_NEAR(SpineX(ik), 30, 1e-2f);

    engine::DestroyImmediate(ceiling.gameObject());
    Tick();
    EXPECT_FALSE(ik.isLowCeiling);
    EXPECT_NEAR(ik.ceilingDist, 1.5f, 1e-3f);  // keeps its last hit
    EXPECT_NEAR(ik.xRot, 28, 1e-3f);
    // 28 down to 10 takes 9 ticks; the other 11 check that it stops at the rest angle.
    Ticks(20);
    EXPECT_NEAR(ik.xRot, 10, 1e-3f);  // the animation's own bend
    EXPECT_NEAR(SpineX(ik), 10, 1e-2f);
}

TEST_F(MonsterIKTest, ACeilingBeyondTheProbeIsNoCeiling) {
    Box("Ceiling", {0, 3, 0}, {4, 1, 4});  // underside 2.5 up, the probe reaches 2
    MonsterIK& ik = Monster(true);
    Ticks(3);
    EXPECT_FALSE(ik.isLowCeiling);
    // Three steps of 2 toward the rest angle of 10: without a ceiling, xRot still climbs from 0 to
    // the animation's bend.
    EXPECT_NEAR(ik.xRot, 6, 1e-3f);
}

// Going up from 0 to 355 would give +2 on the first tick; the short way gives -2, then -4, then
// the clamped -5.
TEST_F(MonsterIKTest, RelaxingToAnAngleJustBelowZeroGoesTheShortWay) {
    MonsterIK& ik = Monster(true, Euler(-5, 0, 0));  // reads as 355
    Tick();
    EXPECT_NEAR(engine::DeltaAngle(0, ik.xRot), -2, 1e-3f);
    Ticks(5);
    EXPECT_NEAR(engine::DeltaAngle(0, SpineX(ik)), -5, 1e-2f);
}

TEST_F(MonsterIKTest, HeadTurnsTowardThePlayerByLookWeight) {
    // The player stands along +x while the model faces +z, so a full turn would be close to 90
    // degrees.
    MakePlayer({100, 1.6f, 0});
    MonsterIK& ik = Monster(true);
    Ticks(3);
    ASSERT_TRUE(ik.lookObj);
    EXPECT_EQ(ik.lookObj->name(), "Player");
    const Vector3 facing = Bone(ik, "Hips/Spine/Head").forward();
    // Half weight: half of the quarter turn, measured in the spine's frame so its bend does not count.
    const Vector3 local = Bone(ik, "Hips/Spine").InverseTransformDirection(facing);
    EXPECT_NEAR(engine::Angle(local, engine::kVectorForward), 45, 1.5f);
}

// Both a ceiling and a player are present, so only the inactive flag can explain the still spine
// and head.
TEST_F(MonsterIKTest, InactiveIKTurnsNoHeadAndBendsNoSpine) {
    Box("Ceiling", {0, 2, 0}, {4, 1, 4});
    MakePlayer({100, 1.6f, 0});
    MonsterIK& ik = Monster(false);
    Ticks(5);
    EXPECT_TRUE(ik.isLowCeiling);  // the probe still runs
    EXPECT_FLOAT_EQ(ik.xRot, 0);
    EXPECT_NEAR(SpineX(ik), 10, 1e-2f);
    EXPECT_NEAR(AngleBetween(Bone(ik, "Hips/Spine/Head").localRotation(), Quaternion(1, 0, 0, 0)), 0, 1e-2f);
}

TEST_F(MonsterIKTest, WaitsForTheLevelManagerBeforeLookingForThePlayer) {
    auto& manager = MakeWith<game::LevelManager>("LevelManager", [](game::LevelManager& m) { m.enabled(false); });
    MakePlayer({100, 1.6f, 0});
    MonsterIK& ik = Monster(true);
    Ticks(5);
    EXPECT_FALSE(ik.lookObj);  // a manager that has not started has no level loaded
    manager.enabled(true);
    Ticks(3);
    EXPECT_TRUE(manager.fullyLoaded());
    EXPECT_TRUE(ik.lookObj);
}

TEST_F(MonsterIKTest, MissingPiecesAreReportedOnceAndNothingBreaks) {
    MonsterIK& ik = Monster(true);
    // Unmapping the bone before the first tick makes all five frames run without a spine, yet one
    // error is expected. No player was made either, which brings the separate warning.
    ik.animator->SetBoneTransform(engine::HumanBodyBones::Spine, nullptr);
    Ticks(5);
    EXPECT_EQ(log().Count("MonsterIK on 'Monster': the animator has no Spine bone mapped; the spine does not bend",
                          engine::LogType::Error),
              1);
    EXPECT_EQ(log().Count("MonsterIK on 'Monster': no PlayerMovement in the loaded scenes; the head turns to nothing",
                          engine::LogType::Warning),
              1);

    auto& bare = MakeWith<MonsterIK>("Bare");
    Ticks(2);
    EXPECT_FALSE(bare.animator);
    EXPECT_TRUE(log().Contains("MonsterIK on 'Bare': no Animator on its object", engine::LogType::Warning));
}

class CrawlerIKTest : public BodyTest {};

TEST_F(CrawlerIKTest, RootLiesOnTheFloorBelowWhetherOrNotTheHeadTurns) {
    // A separate body serves as root, and everything is destroyed at the end of each pass so that
    // the second ramp does not overlap the first.
    for (bool active : {true, false}) {
        auto& ramp = Box("Ramp", {0, -0.1f, 0}, {20, 0.2f, 20}, {-20, 0, 0});
        auto& body = Make("Body");
        CrawlerIK& ik = MakeModel<CrawlerIK>("Crawler", {0, 1, 0}, [&](CrawlerIK& c) {
            c.ikActive = active;
            c.root = &body.transform();
        });
        Tick();
        const Vector3 n = Euler(-20, 0, 0) * engine::kVectorUp;
        EXPECT_NEAR(engine::Angle(body.transform().up(), n), 0, 0.1f) << "ikActive " << active;
        // With the ramp tilted about x, right x n points up the slope: about (0, 0.34, 0.94) for
        // 20 degrees.
        EXPECT_NEAR(engine::Angle(body.transform().forward(), glm::normalize(glm::cross(engine::kVectorRight, n))), 0,
                    0.1f);
        EXPECT_FALSE(log().Contains("missed"));
        engine::DestroyImmediate(ik.gameObject());
        engine::DestroyImmediate(body);
        engine::DestroyImmediate(ramp.gameObject());
    }
}

TEST_F(CrawlerIKTest, TheForwardSettingDecidesSoASidewaysSlopeLeavesItsOwnRootLevel) {
    Box("Ramp", {0, -0.1f, 0}, {20, 0.2f, 20}, {0, 0, 15});
    CrawlerIK& ik = MakeModel<CrawlerIK>("Crawler", {0, 1, 0}, [](CrawlerIK& c) { c.root = &c.transform(); });
    Ticks(3);
    // The up setting rolls the model, so its right lies in the slope; right x n is then level
    // forward, and facing it keeps the world's up.
    const Vector3 n = Euler(0, 0, 15) * engine::kVectorUp;
    EXPECT_NEAR(glm::dot(ik.transform().forward(), n), 0, 1e-3f);
    EXPECT_NEAR(AngleBetween(ik.transform().rotation(), Quaternion(1, 0, 0, 0)), 0, 0.1f);
}

TEST_F(CrawlerIKTest, HeadTurnFollowsIkActive) {
    MakePlayer({100, 1.6f, 0});
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    CrawlerIK& ik = MakeModel<CrawlerIK>("Crawler", {0, 1, 0}, [](CrawlerIK& c) { c.lookWeight = 1; });
    ik.root = &ik.transform();
    Ticks(3);
    const engine::Transform& head = Bone(ik, "Hips/Spine/Head");
    EXPECT_NEAR(engine::Angle(head.forward(), engine::kVectorForward), 90, 1.5f);
    ik.ikActive = false;
    // A single tick is enough: the head returns to the animation's pose at once instead of easing
    // back.
    Tick();
    EXPECT_NEAR(engine::Angle(head.forward(), engine::kVectorForward), 0, 0.5f);
}

TEST_F(CrawlerIKTest, NoFloorBelowLogsMissedEveryPassAndNoRootIsOneError) {
    CrawlerIK& ik = MakeModel<CrawlerIK>("Crawler", {0, 1, 0});
    Ticks(3);
    EXPECT_EQ(log().Count("missed", engine::LogType::Info), 3);
    Box("Floor", {0, -1, 0}, {20, 1, 20});  // top 1.5 below: within the 3-unit probe
    Ticks(3);
    // The count stays at 3 because the probe now hits; a further miss would have raised it.
    EXPECT_EQ(log().Count("missed", engine::LogType::Info), 3);
    EXPECT_EQ(log().Count("CrawlerIK on 'Crawler': root is not set; the body is not aligned with the floor",
                          engine::LogType::Error),
              1);
    // Exact equality, since with no root set the model's own rotation must stay unwritten.
    EXPECT_EQ(AngleBetween(ik.transform().rotation(), Quaternion(1, 0, 0, 0)), 0);
}

}  // namespace
}  // namespace body_test
