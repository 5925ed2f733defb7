// The first-person view: look pad, eye and capsule height, settings, and
// look-at targets taking the camera over.

#include <cmath>

#include "PlayerFixture.h"

using namespace player_test;
using engine::Vector2;
using engine::Vector3;
using game::CameraControls;
using game::CameraTarget;
using game::FixedTouchField;
using game::Joystick;
using game::PlayerMovement;
using game::PlayerState;

namespace {

constexpr float kDt = 0.02f;

// Plain pointers to the parts of one built player. They own nothing, so a pointer must not be used
// once its object or component is destroyed.
struct Rig {
    PlayerMovement* pm;
    CameraControls* cc;
    engine::Transform* pivot;
    engine::Camera* cam;
};

// Puts the player on a floor and joins the look script to its body, pivot, camera and settings, so
// that a test can drive input and read back eye height, capsule height and angles.
class CameraTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakePlainPanel();
        Floor();
    }
    /// A player standing at the origin, turned by yaw, with its eye 0.8 above
    /// its centre and a camera of 70 degrees on the pivot.
    Rig MakeRig(float yaw = 0, const std::function<void(CameraControls&)>& setup = {}) {
        Rig rig{};
        {
            engine::BuildScope scope;
            rig.pm = &MakePlayer({0, 1.2f, 0});
            auto& obj = rig.pm->gameObject();
            obj.transform().rotation(engine::Euler(0, yaw, 0));
            auto& pivot = Make("Pivot", &obj.transform());
            pivot.transform().localPosition({0, 0.8f, 0});
            rig.pivot = &pivot.transform();
            rig.cam = pivot.AddComponent<engine::Camera>();
            rig.cam->fieldOfView(70);
            rig.cc = obj.AddComponent<CameraControls>();
            rig.cc->state = state;
            rig.cc->movement = rig.pm;
            rig.cc->controller = obj.GetComponent<engine::CharacterController>();
            rig.cc->camPivot = rig.pivot;
            rig.cc->cam = rig.cam;
            rig.cc->sensitivity = sensitivity;
            rig.cc->FOV = fov;
            // Runs last, so a test can replace or clear anything set above, and still inside the
            // scope.
            if (setup) setup(*rig.cc);
        }
        Settle(*rig.pm);
        return rig;
    }
    static float Yaw(const engine::Transform& t) { return engine::EulerAngles(t.rotation()).y; }
    static float Eye(const Rig& r) { return r.pivot->localPosition().y; }
    static float Capsule(const Rig& r) { return r.cc->controller->height(); }
    void TearDown() override {
        // The look input is static and outlives the test; left set, it would turn the next test's
        // view.
        FixedTouchField::TouchDist = Vector2(0);
        PlayerTest::TearDown();
    }
};

TEST_F(CameraTest, StartTakesItsBearingsAndEntersFreeLook) {
    // Begins in another state, so that finding World below shows that the switch happened.
    state->SetState(PlayerState::State::UI);
    Rig r = MakeRig(30);
    EXPECT_EQ(state->cameraState(), PlayerState::State::World);
    EXPECT_NEAR(r.cc->yRot, 30, 1e-3f);
    // Both heights are read from the scene: the pivot's local height and the capsule's. The player
    // returns to them after crawling.
    EXPECT_EQ(r.cc->walkingHeight, 0.8f);
    EXPECT_EQ(r.cc->defaultControllerHeight, 2.0f);
    EXPECT_EQ(r.cam->fieldOfView(), 70) << "the scene's field of view stays until the setting changes";
    Ticks(20);
    EXPECT_NEAR(Yaw(r.pm->transform()), 30, 1e-3f) << "no drift with the pad untouched";
    EXPECT_NEAR(r.cc->xRot, 0, 1e-6f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CameraTest, TheLookPadTurnsTheBodyAndTiltsThePivot) {
    auto& canvas = MakeCanvas();
    auto& area = MakeImage("LookPad", canvas.transform(), {960, 540}, {1920, 1080});
    area.AddComponent<FixedTouchField>();
    Rig r = MakeRig(30);
    const float s = r.cc->GetSensitivity();
    ASSERT_FLOAT_EQ(s, 55);  // halfway from 10 to 100
    Down(0, {500, 500});
    MoveTo(0, {560, 520});
    // The two moves add up to 100 pixels right and 50 up. At 0.55 degrees a pixel that is 55
    // degrees of yaw, from 30 to 85, and a pitch of -27.5.
    MoveTo(0, {600, 550});
    // The finger rests here; frames without movement must add nothing.
    Ticks(5);
    // One pixel turns the view by 0.01 x s degrees: right turns right, up tilts up.
    EXPECT_NEAR(Yaw(r.pm->transform()), 30 + 100 * 0.01f * s, 1e-3f);
    EXPECT_NEAR(r.cc->xRot, -50 * 0.01f * s, 1e-3f);
    EXPECT_GT(r.pivot->forward().y, 0) << "looking up";
    EXPECT_NEAR(engine::EulerAngles(r.pivot->localRotation()).y, 0, 1e-3f) << "the pivot only pitches";
    EXPECT_NEAR(engine::EulerAngles(r.pm->transform().rotation()).x, 0, 1e-3f) << "the body only yaws";
    Up(0);
}

TEST_F(CameraTest, PitchStopsAtNinetyBothWays) {
    Rig r = MakeRig();
    // Each drag is worth 55000 degrees, so a single frame goes from one limit to the other.
    // Dragging down gives a positive pitch.
    for (auto [drag, want] : {std::pair{-1e5f, 90.0f}, std::pair{1e5f, -90.0f}, std::pair{-1e5f, 90.0f}}) {
        FixedTouchField::TouchDist = Vector2(0, drag);
        Tick();
        EXPECT_EQ(r.cc->xRot, want);
    }
    FixedTouchField::TouchDist = Vector2(0);
    Tick();
    EXPECT_EQ(r.cc->xRot, 90);
}

TEST_F(CameraTest, SensitivityFollowsTheSettingClamped) {
    Rig r = MakeRig();
    for (auto [fraction, want] : {std::pair{0.0f, 10.0f}, std::pair{1.0f, 100.0f}, std::pair{0.25f, 32.5f},
                                  std::pair{-1.0f, 10.0f}, std::pair{3.0f, 100.0f}}) {
        // No frame is run in between, so the setting is read at each call: 0.25 gives 10 + 0.25 x
        // 90 = 32.5, and values outside 0 to 1 count as the nearest end.
        sensitivity->Value(fraction);
        EXPECT_FLOAT_EQ(r.cc->GetSensitivity(), want) << fraction;
    }
}

TEST_F(CameraTest, SlidingOrCrawlingLowersEyeAndCapsuleAtDuckSpeed) {
    Rig r = MakeRig();
    // The most that eye and capsule may move in one frame. Both use this same step, down and up.
    const float step = r.cc->duckSpeed * kDt;
    r.pm->inCrawlArea = true;
    Tick();
    EXPECT_NEAR(Eye(r), 0.8f - step, 1e-5f);
    EXPECT_NEAR(Capsule(r), 2 - step, 1e-5f);
    // Enough frames to arrive; the heights checked next show that the move stops at its target
    // instead of passing it.
    Ticks(60);
    EXPECT_NEAR(Eye(r), r.cc->crawlingHeight, 1e-5f);
    EXPECT_NEAR(Capsule(r), r.cc->crawlingControllerHeight, 1e-5f);
    r.pm->inCrawlArea = false;
    Tick();
    EXPECT_NEAR(Eye(r), r.cc->crawlingHeight + step, 1e-5f);
    EXPECT_NEAR(Capsule(r), r.cc->crawlingControllerHeight + step, 1e-5f);
    Ticks(60);
    EXPECT_NEAR(Eye(r), 0.8f, 1e-5f);
    EXPECT_NEAR(Capsule(r), 2, 1e-5f);
    EXPECT_NEAR(Yaw(r.pm->transform()), 0, 1e-3f);
}

TEST_F(CameraTest, APullLiftsTheEyeAlongTheCurveUntilReleased) {
    // The step becomes 100 x 0.02 = 2 a frame, more than the whole distance, so no easing hides
    // the curve.
    Rig r = MakeRig(0, [](CameraControls& c) { c.duckSpeed = 100; });  // reaches its target every frame
    r.pm->inCrawlArea = true;
    Ticks(2);
    ASSERT_NEAR(Eye(r), r.cc->crawlingHeight, 1e-5f);
    r.pm->DownBtn();
    for (int i = 0; i < 10; ++i) {
        const float value = r.pm->crawlCurveValue();  // what this frame's Update sees (tweens run after)
        Tick();
        EXPECT_NEAR(Eye(r), r.cc->crawlingHeight + r.cc->crawlUpCamDist * value, 1e-5f) << i;
    }
    // Guards against a curve that stayed at 0, with which the loop above would pass too.
    EXPECT_GT(Eye(r), r.cc->crawlingHeight);
    r.pm->UpBtn();
    Tick();
    EXPECT_NEAR(Eye(r), r.cc->crawlingHeight, 1e-5f) << "falls back as soon as the button is released";
}

TEST_F(CameraTest, TheFieldOfViewSettingAppliesOnChangeOnly) {
    Rig r = MakeRig();
    // Value stores without raising OnValueChanged, so the camera hears nothing; SetValue below
    // also raises it.
    fov->Value(1);  // a silent change
    Tick();
    EXPECT_EQ(r.cam->fieldOfView(), 70);
    for (auto [fraction, want] : {std::pair{1.0f, 90.0f}, std::pair{0.0f, 50.0f}, std::pair{0.5f, 70.0f},
                                  std::pair{2.0f, 90.0f}, std::pair{-1.0f, 50.0f}}) {
        // Fractions map onto 50 to 90 degrees: 0.5 gives 50 + 0.5 x 40 = 70.
        fov->SetValue(fraction);
        EXPECT_FLOAT_EQ(r.cam->fieldOfView(), want) << "at once, clamped: " << fraction;
    }
}

TEST_F(CameraTest, ADestroyedCameraIsNeverCalledBySettingsOrPresses) {
    Rig r = MakeRig();
    r.pm->inCrawlArea = true;
    Tick();
    engine::Destroy(r.cc);
    Tick();
    fov->SetValue(1);
    EXPECT_EQ(r.cam->fieldOfView(), 70);
    // The camera must have withdrawn its listener; otherwise the event would keep a call into a
    // destroyed component.
    EXPECT_TRUE(fov->OnValueChanged.empty());
    // The movement goes on without its camera, and presses still reach it.
    r.pm->DownBtn();
    Ticks(3);
    EXPECT_TRUE(r.pm->isPulling());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CameraTest, TheUIStateLeavesTheViewAlone) {
    Rig r = MakeRig();
    r.pm->inCrawlArea = true;
    state->SetState(PlayerState::State::UI);
    // In free look this would turn the body by 300 x 0.55 = 165 degrees each frame.
    FixedTouchField::TouchDist = Vector2(300, 200);
    Ticks(10);
    // Compared exactly: not even one step toward the crawling height may happen.
    EXPECT_EQ(Eye(r), 0.8f);
    EXPECT_EQ(Capsule(r), 2.0f);
    EXPECT_EQ(r.cc->yRot, 0);
    EXPECT_EQ(r.cc->xRot, 0);
}

TEST_F(CameraTest, MissingSetUpIsNamedOnce) {
    Rig r = MakeRig(0, [](CameraControls& c) {
        c.camPivot = nullptr;
        c.sensitivity = nullptr;
    });
    // Five frames give the script time to repeat itself, yet one error naming both fields is
    // expected.
    Ticks(5);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(log().Contains("CameraControls on 'Player': missing camPivot, sensitivity", engine::LogType::Error));
    (void)r;
}

// Adds a target that takes the view over. Setting active asks for it; the target applies the
// change on its next frame, records it in _active and switches the camera state.
class TargetTest : public CameraTest {
protected:
    CameraTarget& MakeTarget(Vector3 position, const std::function<void(CameraTarget&)>& setup = {}) {
        return MakeWith<CameraTarget>("Monster", [&](CameraTarget& t) {
            t.transform().position(position);
            t.pState = state;
            if (setup) setup(t);
        });
    }
    static float AngleTo(const engine::Transform& pivot, Vector3 point) {
        // Degrees between the view direction and the line to the point; 0 means looking straight
        // at it.
        return engine::Angle(pivot.forward(), point - pivot.position());
    }
};

TEST_F(TargetTest, ATargetTurnsTheViewAndFreeLookResumesWithoutAJump) {
    Rig r = MakeRig();
    // Measured once for both cases: the position lock and a pivot on the body's own axis keep the
    // eye in place while the view turns.
    const Vector3 eye = r.pivot->position();
    struct Case {
        // Where the target sits from the eye, and the angles expected there. For 5, 5, 5 the
        // heading is 45 and the pitch -atan(5 / 7.071) = -35.26; up is negative.
        Vector3 offset;
        float yaw, pitch;
    };
    // Up and ahead; then up and to the right.
    for (auto [offset, yaw, pitch] : {Case{{0, 5, 5}, 0, -45}, Case{{5, 5, 5}, 45, -35.2644f}}) {
        CameraTarget& target = MakeTarget(eye + offset);
        Tick();
        ASSERT_EQ(target.mainCam.Get(), r.pivot) << "the first camera's pivot";
        // From here the log holds only this case's changes: one entry on taking over, a second on
        // release.
        log().Clear();
        target.active = true;
        float last = AngleTo(*r.pivot, target.transform().position());
        Tick();
        FixedTouchField::TouchDist = Vector2(500, -500);  // ignored while the target has the camera
        EXPECT_EQ(state->cameraState(), PlayerState::State::Locked);
        EXPECT_TRUE(state->LockedPosition());
        EXPECT_TRUE(target._active);
        EXPECT_EQ(log().Count("Setting state", engine::LogType::Info), 1);
        for (int i = 0; i < 10; ++i) {
            const float now = AngleTo(*r.pivot, target.transform().position());
            EXPECT_LT(now, last) << "turns smoothly toward it";
            last = now;
            Tick();
        }
        Ticks(100);
        EXPECT_LT(AngleTo(*r.pivot, target.transform().position()), 0.1f);
        // The script's angles follow the pivot while it is locked; without that, free look would
        // resume from the old angles and jump.
        EXPECT_NEAR(r.cc->xRot, pitch, 0.1f) << "read back from the pivot";
        EXPECT_NEAR(engine::DeltaAngle(r.cc->yRot, yaw), 0, 0.1f);
        EXPECT_EQ(log().Count("Setting state", engine::LogType::Info), 1);

        // Cleared before release, or the held drag would turn the view as soon as free look
        // returns.
        FixedTouchField::TouchDist = Vector2(0);
        const Vector3 facing = r.pivot->forward();
        target.active = false;
        Tick();
        EXPECT_EQ(state->cameraState(), PlayerState::State::World);
        EXPECT_FALSE(state->LockedPosition());
        EXPECT_FALSE(target._active);
        EXPECT_EQ(log().Count("Setting state", engine::LogType::Info), 2);
        Ticks(3);
        EXPECT_LT(engine::Angle(r.pivot->forward(), facing), 0.05f) << "free look resumes where the camera was";
        EXPECT_NEAR(engine::DeltaAngle(Yaw(r.pm->transform()), yaw), 0, 0.1f) << "the body takes the view's heading";
        engine::DestroyImmediate(&target.gameObject());
        // Level the view for the next case.
        r.cc->xRot = 0;
        r.cc->yRot = 0;
        // One frame carries the levelled angles to the body and the pivot.
        Tick();
    }
}

TEST_F(TargetTest, WithoutLockPositionThePlayerStillWalks) {
    Rig r = MakeRig();
    CameraTarget& target = MakeTarget({0, 2, 10}, [](CameraTarget& t) { t.lockPosition = false; });
    target.active = true;
    // Also static, so it is set back to zero at the end and the push does not last into another
    // test.
    Joystick::deltapos = Vector2(0, 100);
    const float z = r.pm->transform().position().z;
    Ticks(20);
    EXPECT_EQ(state->cameraState(), PlayerState::State::Locked);
    EXPECT_FALSE(state->LockedPosition());
    // The target lies straight ahead along z, so walking forward raises z while the view is still
    // turning.
    EXPECT_GT(r.pm->transform().position().z, z + 0.5f);
    Joystick::deltapos = Vector2(0);
}

TEST_F(TargetTest, ToggleActiveAppliesAtOnce) {
    MakeRig();
    CameraTarget& target = MakeTarget({0, 2, 10});
    Tick();
    log().Clear();
    EXPECT_EQ(engine::Messages::Send(target.gameObject(), "ToggleActive", true), 1);
    EXPECT_TRUE(target.active);
    EXPECT_TRUE(target._active);
    EXPECT_EQ(state->cameraState(), PlayerState::State::Locked);
    EXPECT_TRUE(state->LockedPosition());
    Tick();
    // The direct call leaves active and _active equal, so the next frame finds no difference to
    // apply or log.
    EXPECT_EQ(log().Count("Setting state", engine::LogType::Info), 0) << "already applied";
    target.ToggleActive(false);
    EXPECT_EQ(state->cameraState(), PlayerState::State::World);
    EXPECT_FALSE(state->LockedPosition());
    Tick();
    EXPECT_EQ(log().Count("Setting state", engine::LogType::Info), 0);
}

TEST_F(TargetTest, ATargetBeforeAnyPlayerFindsTheCameraWhenItTakesOver) {
    CameraTarget& target = MakeTarget({0, 2, 10});
    // No player exists yet: the search finds nothing and, as the final count shows, logs no error.
    Tick();
    EXPECT_FALSE(target.mainCam);
    Rig r = MakeRig();
    target.active = true;
    Ticks(3);
    EXPECT_EQ(target.mainCam.Get(), r.pivot);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TargetTest, APlayerTakenAwayWhileTheTargetHoldsTheViewIsNoFault) {
    CameraTarget& target = MakeTarget({0, 2, 10});
    Rig r = MakeRig();
    target.active = true;
    Ticks(3);
    ASSERT_EQ(target.mainCam.Get(), r.pivot);
    engine::Destroy(r.pivot->root().gameObject());  // the run ends with the kill: the player goes
    Ticks(3);
    EXPECT_EQ(Errors(), 0);
    // Released while no player exists, so that setting active again below is a fresh takeover that
    // has to find the new pivot.
    target.active = false;
    Tick();
    Rig again = MakeRig();  // the relived level's player, taken over by the next kill
    target.active = true;
    Ticks(3);
    EXPECT_EQ(target.mainCam.Get(), again.pivot);
}

TEST_F(TargetTest, WithoutACameraItSaysSoOnceAndStillLocks) {
    CameraTarget& target = MakeTarget({0, 2, 10});
    target.active = true;
    // Several frames, still one report; locking does not depend on having a pivot to turn.
    Ticks(5);
    EXPECT_EQ(state->cameraState(), PlayerState::State::Locked);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(log().Contains("CameraTarget on 'Monster': no camera pivot", engine::LogType::Error));
}

}  // namespace
