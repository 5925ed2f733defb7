// Crawl areas, speed zones and slide stoppers, entered by a real capsule.

#include <vector>

#include "game/core/Counter.h"
#include "game/player/CrawlAreaTrigger.h"
#include "game/player/SlideStopper.h"
#include "game/player/SpeedChanger.h"

#include "CrawlFixture.h"

using namespace crawl_test;
using game::CrawlAreaTrigger;
using game::Joystick;
using game::PlayerMovement;
using game::SlideStopper;
using game::SpeedChanger;

namespace {

// Puts real capsules into trigger volumes and checks what the volumes do to the player's state and
// to the shared slide speed. The crawl tests use a full player, or a bare walker to show that it
// is ignored; speed zones and slide stoppers are entered by a plain walker, since a collider is
// enough for them. Stopper() records the value and the frame of each write to maxSlide, so that
// braking, hold and restore can be told apart by index and frame number.
TEST_F(CrawlTest, CrawlingStartsAndEndsAtTheVolumesTheStickCarriesThePlayerThrough) {
    PlayerMovement& pm = Standing();
    Volume<CrawlAreaTrigger>("CrawlStart", {0, 1, 2}, {4, 2, 0.5f}, [](auto& t) { t.toggleVal = true; });
    Volume<CrawlAreaTrigger>("CrawlEnd", {0, 1, 5}, {4, 2, 0.5f}, [](auto& t) { t.toggleVal = false; });
    Joystick::deltapos = Vector2(0, 100);

    ASSERT_TRUE(TickUntil([&] { return pm.IsState(MoveState::crawling); }, 200));
    const float enteredAt = Pos(pm).z;
    EXPECT_GT(enteredAt, 1.0f);
    EXPECT_LT(enteredAt, 2.5f) << "crawling from the start volume on";
    ASSERT_TRUE(TickUntil([&] { return pm.IsState(MoveState::walking); }, 400));
    EXPECT_GT(Pos(pm).z, 4.0f) << "walking again past the end volume";
    EXPECT_FALSE(pm.inCrawlArea);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CrawlTest, ASlideOutranksACrawlAreaUntilItEnds) {
    engine::BoxCollider& floor = Floor();
    floor.gameObject().tag("slide");
    PlayerMovement& pm = MakePlayer({0, 1.2f, 0});
    Volume<CrawlAreaTrigger>("CrawlStart", {0, 1, 0}, {4, 2, 4}, [](auto& t) { t.toggleVal = true; });
    Settle(pm);
    Ticks(3);
    // The area is remembered during the slide, which lets crawling start later without a new
    // entry.
    EXPECT_TRUE(pm.inCrawlArea);
    EXPECT_EQ(pm.currentState(), MoveState::sliding);

    floor.gameObject().tag("Untagged");  // the slide ends under the player
    Tick();
    EXPECT_EQ(pm.currentState(), MoveState::crawling);
}

TEST_F(CrawlTest, ACrawlVolumeIgnoresCollidersWithoutAPlayer) {
    Floor();
    Volume<CrawlAreaTrigger>("CrawlStart", {0, 1, 0}, {4, 2, 4}, [](auto& t) { t.toggleVal = true; });
    Walker("Crate", {0, 0, 0});
    Ticks(3);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CrawlTest, ASpeedZoneSetsTheSharedSpeedAndTellsItsListeners) {
    Floor();
    int told = 0;
    maxSlide->OnValueChanged.Add(std::function<void()>([&] { ++told; }));
    Volume<SpeedChanger>("Zone", {0, 1, 0}, {4, 2, 4}, [&](auto& z) {
        z.speedObject = maxSlide;
        z.newSpeed = 9;
    });
    Walker("Anyone", {0, 0, 0});  // any collider counts
    Ticks(2);
    EXPECT_EQ(maxSlide->Value(), 9.0f);
    EXPECT_EQ(told, 1);

    // 10 away in x and clear of the first zone, so the two walkers cannot set off each other's
    // volume.
    Volume<SpeedChanger>("Unset", {10, 1, 0}, {4, 2, 4});
    Walker("Other", {10, 0, 0});
    Ticks(2);
    EXPECT_EQ(ErrorsWith("SpeedChanger on 'Unset': speedObject is not set"), 1);
}

class SlideStopperTest : public CrawlTest {
protected:
    std::vector<float> values;  // every value the stopper writes, in order
    std::vector<int> frames;    // the frame of each
    int frame = 0;

    SlideStopper& Stopper(float hold, bool infin = false) {
        // Set before the listener is added, so this write is not recorded and values[0] is the
        // stopper's first.
        maxSlide->Value(10);
        maxSlide->OnValueChanged.Add(std::function<void()>([this] {
            values.push_back(maxSlide->Value());
            frames.push_back(frame);
        }));
        return Volume<SlideStopper>("Stopper", {0, 1, 0}, {4, 2, 4}, [&](SlideStopper& s) {
            // No counter step to wait for: braking begins on entry.
            s.OnIteration = false;
            s.stoppingSpeed = 2;
            s.target = 4;
            s.maxSpeed = maxSlide;
            s.stoppedTime.Duration(hold);
            s.infin = infin;
        });
    }
    void Run(int n) {
        // frame goes up first, so writes made during a tick carry that tick's number, counted from
        // 1.
        for (int i = 0; i < n; ++i) ++frame, Tick();
    }
    /// Index of the first write equal to v at or after from; -1 if none.
    int FirstWrite(float v, size_t from = 0) const {
        // Exact comparison works because braking ends on the target itself, not just past it, and
        // the restore writes the old speed unchanged.
        for (size_t i = from; i < values.size(); ++i)
            if (values[i] == v) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(SlideStopperTest, BrakesToTheTargetHoldsThenRestoresInOneStep) {
    Floor();
    Stopper(0.5f);
    Walker("Player", {0, 0, 0});
    // Braking takes about 150 frames and the hold 25, so some 125 are left in which a stray write
    // would show up.
    Run(300);

    const int reached = FirstWrite(4);
    ASSERT_GE(reached, 0);
    EXPECT_NEAR(reached, 150, 1) << "10 to 4 at 2 per second: 3 s of 0.02 s frames";
    for (int i = 1; i <= reached; ++i) ASSERT_LT(values[i], values[i - 1]) << "lowered every frame";
    ASSERT_EQ(values.size(), static_cast<size_t>(reached) + 2) << "then nothing until one restoring write";
    EXPECT_EQ(values.back(), 10.0f);
    EXPECT_NEAR(frames.back() - frames[reached], 25, 1) << "held for 0.5 s";
    EXPECT_EQ(maxSlide->Value(), 10.0f);
}

TEST_F(SlideStopperTest, ASecondBrakingRestoresAsSoonAsTheTargetIsReached) {
    Floor();
    SlideStopper& s = Stopper(0.5f);
    engine::CharacterController& walker = Walker("Player", {0, 0, 0});
    Run(300);
    // Indexes and counts below then refer to the second braking alone.
    values.clear(), frames.clear();

    // Disabling the capsule takes it out of the volume; the two frames let the exit register
    // before it returns.
    walker.enabled(false);  // out and back in: a new entry
    Run(2);
    walker.enabled(true);
    Run(200);
    const int reached = FirstWrite(4);
    ASSERT_GE(reached, 0);
    ASSERT_EQ(values.size(), static_cast<size_t>(reached) + 2);
    EXPECT_EQ(frames[reached + 1], frames[reached]) << "the hold timer had already ended";
    EXPECT_EQ(values.back(), 10.0f);
    EXPECT_FALSE(s.stopping);
}

TEST_F(SlideStopperTest, KeptForGoodWhenInfinite) {
    Floor();
    Stopper(0.2f, true);
    Walker("Player", {0, 0, 0});
    // 150 frames of braking and 10 of hold would bring a restore near frame 160; 400 leave ample
    // time for it to show.
    Run(400);
    EXPECT_EQ(maxSlide->Value(), 4.0f);
    EXPECT_EQ(values.back(), 4.0f);
}

TEST_F(SlideStopperTest, EnteringAgainWhileBrakingStillRestoresTheFirstSpeed) {
    Floor();
    SlideStopper& s = Stopper(0.2f);
    engine::CharacterController& walker = Walker("Player", {0, 0, 0});
    // 50 frames at 0.04 bring the speed to about 8, the value a second entry would save if it
    // overwrote oldSpeed.
    Run(50);  // partly braked
    ASSERT_TRUE(s.stopping);
    walker.enabled(false);
    Run(2);
    walker.enabled(true);
    Run(300);
    EXPECT_EQ(s.oldSpeed, 10.0f);
    EXPECT_EQ(maxSlide->Value(), 10.0f);
}

TEST_F(SlideStopperTest, WaitsForItsStepAndNamesAMissingSpeed) {
    Floor();
    auto counter = std::make_shared<game::Counter>(0);
    // OnIteration keeps its default here, so the stopper heeds the Iteration beside it: counter 0,
    // step 1, no match.
    SlideStopper& s = Volume<SlideStopper>("Gated", {0, 1, 0}, {4, 2, 4}, [&](SlideStopper& st) {
        auto* step = st.gameObject().AddComponent<game::Iteration>();
        step->counter = counter;
        step->iteraton = 1;
        st.stoppingSpeed = 2;
        st.target = 4;
        st.maxSpeed = maxSlide;
    });
    maxSlide->Value(10);
    Walker("Player", {0, 0, 0});
    // Without the gate, ten frames would already have taken about 0.4 off the speed.
    Ticks(10);
    EXPECT_FALSE(s.stopping) << "the counter is not at its step";
    EXPECT_EQ(maxSlide->Value(), 10.0f);

    // OnIteration is off so that the missing speed is what stops this one, not a step.
    Volume<SlideStopper>("Unset", {10, 1, 0}, {4, 2, 4}, [](SlideStopper& st) { st.OnIteration = false; });
    Walker("Other", {10, 0, 0});
    Ticks(3);
    EXPECT_EQ(ErrorsWith("SlideStopper on 'Unset': maxSpeed is not set"), 1);
}

}  // namespace
