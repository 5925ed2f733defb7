// Walking, sliding, crawling and the pull, on the real character controller
// over real colliders.

#include <cmath>

#include "PlayerFixture.h"

using namespace player_test;
using engine::Vector2;
using engine::Vector3;
using game::Joystick;
using game::OnDrag;
using game::PlayerMovement;
using MoveState = game::PlayerMovement::MoveState;

namespace {

// The length of one default frame. Expected speeds are written as a rate times kDt, so a rate of
// 50 gives 1 unit/s per frame.
constexpr float kDt = 0.02f;

// Adds the plain panel that the movement looks for, and a player that has already landed. Input is
// written straight into the static Joystick::deltapos, so no touches are needed here.
class MovementTest : public PlayerTest {
protected:
    game::JoyUI* panel = nullptr;
    void SetUp() override {
        PlayerTest::SetUp();
        panel = &MakePlainPanel();
    }
    /// A grounded player at the origin of level ground.
    PlayerMovement& Standing(const std::function<void(PlayerMovement&)>& setup = {}) {
        // The ground must exist before the player settles. The capsule reaches 1 unit below its
        // centre, so from y = 1.2 it starts 0.2 above the floor and drops onto it.
        Floor();
        PlayerMovement& pm = MakePlayer({0, 1.2f, 0}, setup);
        Settle(pm);
        return pm;
    }
    static float Len(const Vector3& v) { return engine::Magnitude(v); }
};

TEST_F(MovementTest, StartResetsTheSlideCapAndHandsThePanelToTheLastPlayer) {
    // Any value other than 3 would do; it stands for a cap left behind by earlier play, since the
    // asset is shared and outlives a player.
    maxSlide->Value(7);
    OnDrag::OnDownBtn->Add(std::function<void()>([] {}));  // an earlier listener is dropped
    PlayerMovement& pm = Standing();
    EXPECT_EQ(maxSlide->Value(), 3.0f);
    EXPECT_EQ(pm.currMaxMoveSpeed(), pm.maxMoveSpeed);
    EXPECT_EQ(pm.controller.Get(), pm.GetComponent<engine::CharacterController>());
    // A size of 1 means the player replaced the earlier listener instead of joining it, so one
    // press reaches one player.
    EXPECT_EQ(OnDrag::OnDownBtn->size(), 1u);
    EXPECT_EQ(OnDrag::OnUpBtn->size(), 1u);
    EXPECT_EQ(pm.currentState(), MoveState::walking);
    EXPECT_FALSE(panel->space->activeSelf()) << "the space button is hidden while walking";
}

TEST_F(MovementTest, WalksAlongItsFacingUpToTheCap) {
    struct Case {
        float yaw;
        Vector2 stick;
        Vector3 direction;
    };
    // One floor serves all the cases; only the player is rebuilt for each.
    Floor();
    for (auto [yaw, stick, direction] : {Case{0, {0, 100}, {0, 0, 1}}, Case{90, {0, 100}, {1, 0, 0}},
                                         Case{0, {-100, 0}, {-1, 0, 0}}, Case{180, {100, 0}, {-1, 0, 0}}}) {
        PlayerMovement& pm = MakePlayer({0, 1.2f, 0});
        Settle(pm);
        // Turned after settling and before any input, so the stick is read against the new facing:
        // at yaw 90 pushing forward walks along +x, and at yaw 180 pushing right walks along -x.
        pm.transform().rotation(engine::Euler(0, yaw, 0));
        Joystick::deltapos = stick;
        Tick();
        // 100 pixels x 0.5 per pixel = 50 units/s² for one frame.
        EXPECT_NEAR(Len(pm.walkVelocity()), 50 * kDt, 1e-4f) << yaw;
        // Without the cap, 21 frames at 1 unit/s each would give 21 units/s.
        Ticks(20);
        EXPECT_NEAR(Len(pm.walkVelocity()), pm.maxMoveSpeed, 1e-4f) << "capped";
        EXPECT_NEAR(glm::dot(engine::Normalized(pm.walkVelocity()), direction), 1, 1e-4f) << yaw;
        const Vector3 before = Pos(pm);
        Tick();
        const Vector3 step = Pos(pm) - before;
        // Only x and z are measured, which keeps the downward pull of gravity out of the walking
        // distance.
        EXPECT_NEAR(std::hypot(step.x, step.z), pm.maxMoveSpeed * kDt, 1e-3f);
        engine::DestroyImmediate(&pm.gameObject());
        // The deflection is static and would otherwise walk the next player while it settles.
        Joystick::deltapos = Vector2(0);
    }
}

TEST_F(MovementTest, ADiagonalDeflectionPushesHarder) {
    // The cap is lifted far above the expected 1.41 units/s, so the result shows the raw push and
    // not a limit.
    PlayerMovement& pm = Standing([](PlayerMovement& p) { p.maxMoveSpeed = 100; });
    Joystick::deltapos = Vector2(100, 100);
    Tick();
    EXPECT_NEAR(Len(pm.walkVelocity()), std::sqrt(2.0f) * 50 * kDt, 1e-4f) << "the deflection is not normalised";
}

// Stopping takes 20 units/s², or 0.4 a frame, so 4 units/s is gone after ten frames. The loop runs
// fifteen to show that the remaining five stay at zero and do not push the player backwards.
TEST_F(MovementTest, ReleasingTheStickStopsAtStopSpeedWithoutReversing) {
    PlayerMovement& pm = Standing();
    Joystick::deltapos = Vector2(0, 100);
    Ticks(20);
    ASSERT_NEAR(Len(pm.walkVelocity()), 4, 1e-4f);
    Joystick::deltapos = Vector2(0);
    for (int i = 1; i <= 15; ++i) {
        Tick();
        const float want = std::max(0.0f, 4 - 20 * kDt * static_cast<float>(i));
        EXPECT_NEAR(Len(pm.walkVelocity()), want, 1e-4f) << i;
        EXPECT_GE(pm.walkVelocity().z, 0) << "never backwards";
    }
    // Exactly zero, not merely small: a leftover speed would let a resting player creep.
    EXPECT_EQ(pm.walkVelocity(), Vector3(0));
    const Vector3 rest = Pos(pm);
    Ticks(5);
    EXPECT_NEAR(engine::Distance(Pos(pm), rest), 0, 1e-4f);
}

TEST_F(MovementTest, AirborneItFallsAtExactlyGravity) {
    // Settle is left out because there is nothing to land on.
    PlayerMovement& pm = MakePlayer({0, 50, 0});  // nothing below
    Joystick::deltapos = Vector2(0, 100);
    Ticks(3);
    for (int i = 0; i < 10; ++i) {
        const float y = Pos(pm).y;
        Tick();
        // Gravity acts as a constant speed here, not as an acceleration, so each frame drops the
        // same distance however long the fall has lasted.
        EXPECT_NEAR(y - Pos(pm).y, pm.gravity * kDt, 1e-4f) << "no fall speed builds up";
    }
    EXPECT_FALSE(pm.controller->isGrounded());
    EXPECT_NEAR(Len(pm.walkVelocity()), pm.maxMoveSpeed, 1e-4f) << "the horizontal speed does not matter";
}

class SlideTest : public MovementTest {
protected:
    engine::BoxCollider* ramp = nullptr;
    PlayerMovement& OnRamp(float degrees, const std::string& tag) {
        ramp = &Ramp(degrees, tag);
        return MakePlayer({0, 1.4f, 0});
    }
};

TEST_F(SlideTest, SlidesDownhillOnlyOverATaggedSurface) {
    PlayerMovement& pm = OnRamp(30, "slide");
    Tick();
    ASSERT_TRUE(pm.isOverSlide());
    EXPECT_EQ(pm.currentState(), MoveState::sliding);
    // Steepest descent, of length sin(30°), times slideSpeed, for one frame.
    const Vector3 downhill(0, -std::sin(glm::radians(30.0f)), -std::cos(glm::radians(30.0f)));
    // sin(30°) is 0.5, so the first frame gains half of slideSpeed times the frame time. A steeper
    // slope would speed up faster.
    EXPECT_NEAR(Len(pm.slideVelocity()), 0.5f * pm.slideSpeed * kDt, 1e-4f);
    EXPECT_NEAR(glm::dot(engine::Normalized(pm.slideVelocity()), downhill), 1, 1e-4f);
    Ticks(60);
    EXPECT_EQ(pm.currentState(), MoveState::sliding);
    EXPECT_NEAR(Len(pm.slideVelocity()), maxSlide->Value(), 1e-4f) << "capped at the shared top speed";
    EXPECT_LT(Pos(pm).z, -2) << "it went downhill";
    EXPECT_FALSE(panel->space->activeSelf());
}

// Steeper than the ramp that slides in the other tests, so the tag alone, not the angle, decides
// between sliding and walking.
TEST_F(SlideTest, AnUntaggedSlopeIsWalkedOnHoweverSteep) {
    PlayerMovement& pm = OnRamp(40, "Untagged");
    Ticks(30);
    EXPECT_FALSE(pm.isOverSlide());
    EXPECT_EQ(pm.currentState(), MoveState::walking);
    EXPECT_EQ(pm.slideVelocity(), Vector3(0));
}

TEST_F(SlideTest, TheProbeIgnoresMaskedLayersAndReachesOnlyItsLength) {
    // Out of the mask: no slide.
    Ramp(30, "slide").gameObject().layer(8);
    // The mask has every bit set except bit 8, the ramp's layer. The player stands where an
    // unmasked probe would find the slide.
    PlayerMovement& masked = MakePlayer({0, 1.4f, 0}, [](PlayerMovement& p) { p.slideMask = ~(1 << 8); });
    Tick();
    EXPECT_FALSE(masked.isOverSlide());
    engine::DestroyImmediate(&masked.gameObject());
    // Too far below: half the capsule (1) plus slideCheckDist (0.5) does not reach 2 units down.
    PlayerMovement& high = MakePlayer({0, 2.1f, 0}, [](PlayerMovement& p) { p.gravity = 0; });
    Tick();
    EXPECT_FALSE(high.isOverSlide());
}

// Speed falls by slideStopSpeed times the frame time until it is below stoppedMagnitude, and the
// next frame sets it to exactly zero. The heading is taken before the taper so each later velocity
// can be compared with it.
TEST_F(SlideTest, LeavingASlideTapersThenSnapsToZero) {
    PlayerMovement& pm = OnRamp(30, "slide");
    pm.stoppedMagnitude = 0.25f;
    Ticks(60);
    ASSERT_NEAR(Len(pm.slideVelocity()), 3, 1e-4f);
    const Vector3 heading = engine::Normalized(pm.slideVelocity());
    // Changing the tag leaves the surface in place, so the loss of speed comes from leaving the
    // slide and not from a change of ground.
    ramp->gameObject().tag("Untagged");  // the same slope, no longer a slide
    float last = Len(pm.slideVelocity());
    bool snapped = false;
    // The bound of 40 frames ends the loop if the snap never comes; the check after it then fails.
    for (int i = 0; i < 40 && !snapped; ++i) {
        Tick();
        const float now = Len(pm.slideVelocity());
        if (now == 0) {
            EXPECT_LT(last, pm.stoppedMagnitude) << "snaps only once below stoppedMagnitude";
            snapped = true;
        } else {
            EXPECT_NEAR(last - now, pm.slideStopSpeed * kDt, 1e-4f) << i;
            EXPECT_GT(glm::dot(pm.slideVelocity(), heading), 0) << "keeps its heading";
        }
        last = now;
    }
    EXPECT_TRUE(snapped);
    EXPECT_EQ(pm.currentState(), MoveState::walking);
}

// In the air the vertical part of the slide velocity is left out of the move, though the velocity
// itself still points downhill. Adding it would make the player drop faster than gravity.
TEST_F(SlideTest, OffTheEndOfASlideTheFallReplacesTheDownhillSpeed) {
    PlayerMovement& pm = OnRamp(30, "slide");
    Ticks(60);
    ASSERT_LT(pm.slideVelocity().y, -1) << "sliding downhill has a vertical part";
    engine::DestroyImmediate(&ramp->gameObject());  // the slide ends over nothing
    Tick();                                         // the controller learns it left the ground
    // Uneven frame times show that both the drop and the horizontal move scale with the frame just
    // run: at 0.05 s the fall is five times that at 0.01 s.
    for (float dt : {0.02f, 0.05f, 0.01f, 0.02f, 0.03f}) {
        ASSERT_FALSE(pm.controller->isGrounded());
        const Vector3 before = Pos(pm);
        Tick(dt);
        ASSERT_LT(pm.slideVelocity().y, 0) << "the slide velocity still points downhill";
        const Vector3 step = Pos(pm) - before;
        EXPECT_NEAR(step.y, -pm.gravity * dt, 1e-4f) << dt << " s: gravity alone, not added to the slide's descent";
        EXPECT_NEAR(step.x, pm.slideVelocity().x * dt, 1e-4f) << dt;
        EXPECT_NEAR(step.z, pm.slideVelocity().z * dt, 1e-4f) << dt << " s: the horizontal part is kept";
    }
}

class CrawlMovementTest : public MovementTest {};

// The old walking speed and the new crawl overlap: the crawl is at full crawlSpeed in its first
// frame while the walk is still fading. Leaving the area swaps the roles, with the crawl fading
// under the walk.
TEST_F(CrawlMovementTest, EnteringACrawlAreaFadesTheWalkAndCrawlsAtOnce) {
    PlayerMovement& pm = Standing();
    Joystick::deltapos = Vector2(0, 100);
    Ticks(20);
    ASSERT_NEAR(Len(pm.walkVelocity()), 4, 1e-4f);
    // Cleared so the count below covers just the one crawling frame that follows.
    log().Clear();
    engine::Messages::Send(pm.gameObject(), "ToggleCrawlState", true);
    EXPECT_TRUE(pm.inCrawlArea);
    Tick();
    EXPECT_EQ(pm.currentState(), MoveState::crawling);
    EXPECT_TRUE(pm.IsState(MoveState::crawling));
    EXPECT_NEAR(Len(pm.walkVelocity()), 4 - pm.slideStopSpeed * kDt, 1e-4f) << "fades at slideStopSpeed";
    EXPECT_NEAR(glm::dot(pm.crawlVelocity(), Vector3(0, 0, 1)), pm.crawlSpeed, 1e-4f);
    EXPECT_TRUE(panel->space->activeSelf()) << "the space button shows while crawling";
    EXPECT_EQ(log().Count("currInput.y > 0f", engine::LogType::Info), 1);
    // Nine frames on top of the first make ten, which the expected speed uses.
    Ticks(9);
    EXPECT_NEAR(Len(pm.walkVelocity()), 4 - 10 * pm.slideStopSpeed * kDt, 1e-3f);

    pm.ToggleCrawlState(false);
    Tick();
    EXPECT_EQ(pm.currentState(), MoveState::walking);
    EXPECT_FALSE(panel->space->activeSelf());
    EXPECT_NEAR(Len(pm.crawlVelocity()), pm.crawlSpeed - pm.slideStopSpeed * kDt, 1e-4f)
        << "the crawl fades at slideStopSpeed while walking";
}

// The stick has three outcomes in a crawl: forward sets the full speed, back leaves the velocity
// as it was, and centred fades it. The fade uses crawlStopSpeed, 2.5 in the fixture, so it loses
// 0.05 units/s a frame.
TEST_F(CrawlMovementTest, PullingBackKeepsTheCrawlAndCentringFadesIt) {
    PlayerMovement& pm = Standing();
    pm.inCrawlArea = true;
    Joystick::deltapos = Vector2(30, 100);
    Tick();
    const Vector3 crawl = pm.crawlVelocity();
    EXPECT_NEAR(crawl.x, 0, 1e-5f) << "the sideways input is ignored";
    EXPECT_NEAR(crawl.z, pm.crawlSpeed, 1e-5f);
    Joystick::deltapos = Vector2(0, -60);
    Ticks(5);
    // Compared for exact equality after five frames, since even a slight fade would count as a
    // change.
    EXPECT_EQ(pm.crawlVelocity(), crawl) << "pulled back: unchanged";
    Joystick::deltapos = Vector2(0);
    Tick();
    EXPECT_NEAR(Len(pm.crawlVelocity()), pm.crawlSpeed - pm.crawlStopSpeed * kDt, 1e-5f);
    Ticks(30);
    EXPECT_EQ(pm.crawlVelocity(), Vector3(0));
}

// Both conditions hold at once, and the slide is chosen first. The space button follows the
// resulting state, so it stays hidden although the player is in a crawl area.
TEST_F(CrawlMovementTest, ASlideUnderTheCrawlAreaWins) {
    Ramp(30, "slide");
    PlayerMovement& pm = MakePlayer({0, 1.4f, 0});
    pm.inCrawlArea = true;
    Tick();
    EXPECT_EQ(pm.currentState(), MoveState::sliding);
    EXPECT_FALSE(panel->space->activeSelf());
}

class PullTest : public MovementTest {};

// A press starts a tween that moves the curve value from 0 to 1, and while pulling, the forward
// crawl is multiplied by pullMultiplier and that value. At the start of a pull the factor is
// therefore 0, and the crawl grows from rest.
TEST_F(PullTest, APullScalesTheForwardCrawlAlongTheCurve) {
    // A duration of 0.5 s is 25 frames, so the 36 frames run before the end check are enough to
    // finish the curve.
    PlayerMovement& pm = Standing([](PlayerMovement& p) { p.curveDuration = 0.5f; });
    pm.inCrawlArea = true;
    pm.DownBtn();
    EXPECT_TRUE(pm.isPulling());
    EXPECT_EQ(pm.crawlCurveValue(), 0);
    EXPECT_TRUE(pm.crawlTween().IsActive());

    // Centred stick: the pull alone moves nothing.
    Ticks(5);
    EXPECT_EQ(pm.crawlVelocity(), Vector3(0));
    EXPECT_GT(pm.crawlCurveValue(), 0);

    // The test curve is linear: the factor is pullMultiplier x the curve value the
    // frame starts with (tweens advance after Update).
    Joystick::deltapos = Vector2(0, 100);
    // Read before the frame, because afterwards the tween has already moved on and the value would
    // no longer match the speed.
    const float value = pm.crawlCurveValue();
    Tick();
    EXPECT_NEAR(Len(pm.crawlVelocity()), pm.crawlSpeed * pm.pullMultiplier * value, 1e-4f);

    Ticks(30);
    EXPECT_EQ(pm.crawlCurveValue(), 1) << "the curve runs to its end in curveDuration";
    EXPECT_FALSE(pm.crawlTween().IsActive());
    EXPECT_NEAR(Len(pm.crawlVelocity()), pm.crawlSpeed * pm.pullMultiplier, 1e-4f);

    pm.UpBtn();
    // The curve value stays at 1 after the release; it is the pulling flag that takes the
    // multiplier out again.
    EXPECT_FALSE(pm.isPulling());
    Tick();
    EXPECT_NEAR(Len(pm.crawlVelocity()), pm.crawlSpeed, 1e-4f) << "released: factor 1";
}

// Ten of the curve's 50 frames pass before the release. The 60 frames after it are longer than the
// whole curve, so a tween still running would have reached 1 by then.
TEST_F(PullTest, AReleaseStopsTheCurveWhereItIs) {
    PlayerMovement& pm = Standing([](PlayerMovement& p) { p.curveDuration = 1; });
    pm.DownBtn();
    Ticks(10);
    pm.UpBtn();
    const float reached = pm.crawlCurveValue();
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1);
    EXPECT_FALSE(pm.crawlTween().IsActive());
    Ticks(60);
    EXPECT_EQ(pm.crawlCurveValue(), reached) << "not completed, not reset";
    // A new press starts the curve from 0 again.
    pm.DownBtn();
    EXPECT_EQ(pm.crawlCurveValue(), 0);
}

TEST_F(PullTest, ASecondPressBeforeAReleaseLeavesOnePullRunning) {
    PlayerMovement& pm = Standing();
    pm.DownBtn();
    Ticks(10);
    // The handle is kept from before the second press, because crawlTween then refers to the new
    // tween.
    const engine::TweenHandle first = pm.crawlTween();
    pm.DownBtn();
    EXPECT_FALSE(first.IsActive());
    // Released in the same frame as the second press, with the value still at 0. If the first
    // tween had survived, the next five frames would move it.
    pm.UpBtn();
    Ticks(5);
    EXPECT_EQ(pm.crawlCurveValue(), 0) << "nothing keeps writing the curve after the release";
}

TEST_F(PullTest, EveryPressRestartsTheCooldown) {
    PlayerMovement& pm = Standing();
    // The timer's duration is 1 s, so a current value of 1 counts as ended and the press logs its
    // line.
    cooldown->timer.CurrentDuration(1);  // ended
    log().Clear();
    pm.DownBtn();
    EXPECT_EQ(cooldown->timer.CurrentDuration(), 0);
    EXPECT_EQ(log().Count("cooldown had ended", engine::LogType::Info), 1);
    Ticks(10);
    EXPECT_NEAR(cooldown->timer.CurrentDuration(), 10 * kDt, 1e-4f) << "advanced by the frame time";
    pm.DownBtn();  // not ended: restarted all the same, without the line
    EXPECT_EQ(cooldown->timer.CurrentDuration(), 0);
    EXPECT_EQ(log().Count("cooldown had ended", engine::LogType::Info), 1);
    // 80 frames are 1.6 s, well past the 1 s duration. The timer may overshoot by the frame in
    // which it ends, to about 1.02, but must not keep counting.
    Ticks(80);
    EXPECT_GE(cooldown->timer.CurrentDuration(), cooldown->timer.Duration());
    EXPECT_LT(cooldown->timer.CurrentDuration(), cooldown->timer.Duration() + kDt + 1e-4f)
        << "advanced only until it ends";
}

// The lock freezes values and does not clear them: the walk velocity stays nonzero while the
// position stands still, and the crawl area entered meanwhile takes effect in the first frame
// after unlocking.
TEST_F(MovementTest, ALockedPlayerHoldsEverything) {
    PlayerMovement& pm = Standing();
    Joystick::deltapos = Vector2(0, 100);
    Ticks(5);
    // Starts the cooldown, so there is a running timer for the lock to hold.
    pm.DownBtn();
    Tick();
    const Vector3 where = Pos(pm), walk = pm.walkVelocity();
    const float cool = cooldown->timer.CurrentDuration();
    state->LockedPosition(true);
    pm.inCrawlArea = true;
    Ticks(20);
    EXPECT_EQ(Pos(pm), where);
    EXPECT_EQ(pm.walkVelocity(), walk);
    EXPECT_EQ(pm.currentState(), MoveState::walking) << "no state change";
    EXPECT_EQ(cooldown->timer.CurrentDuration(), cool) << "the cooldown does not advance";
    EXPECT_FALSE(panel->space->activeSelf());
    state->LockedPosition(false);
    Tick();
    EXPECT_EQ(pm.currentState(), MoveState::crawling);
}

// Both missing assets are named in one message, and five frames do not repeat it. The press brings
// the second error because it needs the cooldown, yet it still sets the pull.
TEST_F(MovementTest, MissingSetUpIsNamedOnceAndTheFrameGoesOn) {
    Floor();
    PlayerMovement& pm = MakePlayer({0, 1.2f, 0}, [](PlayerMovement& p) {
        p.state = nullptr;
        p.crawlCooldown = nullptr;
    });
    Ticks(5);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(log().Contains("PlayerMovement on 'Player': missing state, crawlCooldown", engine::LogType::Error));
    pm.DownBtn();  // still pulls, and says the cooldown is missing
    EXPECT_TRUE(pm.isPulling());
    EXPECT_EQ(Errors(), 2);
}

class StickToPlayerTest : public MovementTest {
protected:
    engine::Canvas* canvas = nullptr;
    // Calls PlayerTest::SetUp directly, past the one of MovementTest, so that only one panel
    // exists. The inherited panel pointer stays null here; tests use the panel returned by
    // MakePanel.
    void SetUp() override {
        PlayerTest::SetUp();  // no plain panel: the real one below
        canvas = &MakeCanvas();
    }
};

// Covers the path from touch to motion: the drag of 150 pixels up sets the deflection, the
// movement reads it each frame, and lifting the finger centres it. At 0.4 units/s a frame the stop
// takes ten frames, so 30 are ample.
TEST_F(StickToPlayerTest, TheRealStickWalksThePlayer) {
    auto& knob = MakeImage("Knob", canvas->transform(), {300, 300}, {100, 100});
    knob.AddComponent<Joystick>();
    MakePanel(canvas->transform());
    PlayerMovement& pm = Standing();
    const float z = Pos(pm).z;
    Down(0, {300, 300});
    MoveTo(0, {300, 450});
    Ticks(30);
    EXPECT_NEAR(Len(pm.walkVelocity()), pm.maxMoveSpeed, 1e-4f);
    EXPECT_GT(Pos(pm).z, z + 1);
    Up(0);
    Ticks(30);
    EXPECT_EQ(pm.walkVelocity(), Vector3(0));
}

TEST_F(StickToPlayerTest, TheSpaceButtonPullsAndReleases) {
    game::JoyUI& ui = MakePanel(canvas->transform());
    PlayerMovement& pm = Standing();
    pm.inCrawlArea = true;
    // The button appears only after a crawling frame has run, and a hidden button could not be
    // pressed.
    Tick();
    ASSERT_TRUE(ui.space->activeSelf());
    // Set halfway so that a restart is visible as a drop toward zero.
    cooldown->timer.CurrentDuration(0.5f);
    Down(3, {1700, 200});
    EXPECT_TRUE(pm.isPulling());
    EXPECT_LT(cooldown->timer.CurrentDuration(), 0.05f) << "restarted by the press";
    Ticks(5);
    Up(3);
    EXPECT_FALSE(pm.isPulling());
    EXPECT_FALSE(pm.crawlTween().IsActive());
}

// The button reaches players through the static OnDrag events, which hold just the last player to
// start. When that player is destroyed its handler goes too, and the first player does not get the
// button back.
TEST_F(StickToPlayerTest, ADestroyedPlayerIsNeverCalledByTheButton) {
    MakePanel(canvas->transform());
    PlayerMovement& first = Standing();
    first.inCrawlArea = true;  // keeps the space button shown
    // A second player takes the relay over.
    PlayerMovement& second = MakePlayer({5, 1.2f, 0}, [](PlayerMovement& p) { p.inCrawlArea = true; });
    Settle(second);
    Down(3, {1700, 200});
    EXPECT_FALSE(first.isPulling()) << "only the last player to start listens";
    EXPECT_TRUE(second.isPulling());
    Up(3);

    engine::Destroy(&second.gameObject());
    // Destroy takes effect with the frame, so the press has to come after it.
    Tick();
    cooldown->timer.CurrentDuration(0.5f);
    log().Clear();
    Down(3, {1700, 200});
    Up(3);
    // At least 0.5, not exactly: the first player is still alive and advances the shared cooldown
    // as frames pass. A press that reached a player would have set it back to 0.
    EXPECT_GE(cooldown->timer.CurrentDuration(), 0.5f) << "nobody restarted the cooldown";
    EXPECT_EQ(Errors(), 0);
    EXPECT_TRUE(OnDrag::OnDownBtn->empty()) << "the dead player's handler is dropped";
}

}  // namespace
