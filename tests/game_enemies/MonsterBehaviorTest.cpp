// The chase core: start-up, chasing over a baked floor, music and fear by
// distance, activation, the kill, the flashlight dimming and the stab.
#include <cmath>

#include "game/flow/LevelManager.h"

#include "MonsterFixture.h"

using namespace engine;
using monster_test::MonsterTest;
using monster_test::TestMonster;

namespace {

TEST_F(MonsterTest, StartUpFindsThePlayerScreamsAndChasesItOverTheMesh) {
    Floor(10);  // a wall between them, open beyond z = 10
    auto& player = MakePlayer({8, 0, 0});
    TestMonster& m = MakeMonster({-8, 0, 0}, [](TestMonster& mm) { mm.screamOnActive = true; });
    // The target is not wired by hand; the start-up finds the player during the first frame.
    ASSERT_FALSE(m.target);
    Tick();

    EXPECT_TRUE(m.isActive);
    EXPECT_EQ(m.target.Get(), &player.transform());
    EXPECT_FLOAT_EQ(m.agent->speed(), 3);
    EXPECT_TRUE(Scream(m).Screaming());
    EXPECT_TRUE(Voice(m).isPlaying());
    EXPECT_EQ(music->musicClip, chaseMusic);
    ASSERT_TRUE(m.agent->hasPath());
    EXPECT_NEAR(m.agent->destination().x, 8, 0.3f);
    // The straight line is 16 long. Round the wall's end at z = 10 it is about 2 * sqrt(8 * 8 + 10
    // * 10) = 25.6, so only a path that goes round can exceed 20.
    EXPECT_GT(m.agent->remainingDistance(), 16 + 4);  // round the wall's end, not through it
    Tick();
    EXPECT_TRUE(Walking(m));

    // It follows the player round the wall and arrives; the walking flag drops at the end.
    ASSERT_TRUE(
        TickUntil([&] { return Distance(m.transform().position(), player.transform().position()) < 0.6f; }, 1500));
    // The player stands at x = 8, so the monster has not run on past it.
    EXPECT_LT(m.transform().position().x, 9);
    ASSERT_TRUE(TickUntil([&] { return !Walking(m); }, 100));
    EXPECT_TRUE(m.isAtDestination());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MonsterTest, AMonsterPlacedActiveGetsNoScreamNoDestinationAndNoMusicChangeAtStartUp) {
    Floor();
    MakePlayer({5, 0, 0});
    TestMonster& m = MakeMonster({-5, 0, 0}, [](TestMonster& mm) {
        mm.isActive = true;
        mm.screamOnActive = true;
    });
    // Quarter-second frames add up to the 0.5 s timer without rounding. The third frame finds it
    // ended, sets the destination and restarts it at 0.
    Tick(0.25f);
    EXPECT_TRUE(m.target);
    EXPECT_FLOAT_EQ(m.agent->speed(), 3);
    EXPECT_FALSE(Voice(m).isPlaying());
    EXPECT_EQ(music->musicClip, nullptr);
    EXPECT_FALSE(m.agent->hasPath());
    // Its first destination comes from the path refresh: the timer's 0.5 s, then one more frame.
    Tick(0.25f);
    EXPECT_FALSE(m.agent->hasPath());
    Tick(0.25f);
    EXPECT_TRUE(m.agent->hasPath());
    EXPECT_NEAR(m.agent->destination().x, 5, 0.3f);
    EXPECT_FLOAT_EQ(m.pathRefreshTime.CurrentDuration(), 0);
}

TEST_F(MonsterTest, TheStartUpWaitsUntilTheLevelHasFullyLoaded) {
    // Spreading the loads over several frames leaves a stretch in which the monster exists but the
    // level is not yet fully loaded.
    SceneManager::loadFrames(4);
    SceneManager::AddToBuild("Level0", [](Scene) {
        auto* lm = SceneObject::Create("LevelManager").AddComponent<game::LevelManager>();
        lm->Levels = {"Level0", "Level1"};
    });
    // Filled in by the Level1 builder, which runs during the load, so it stays null until that
    // scene is built. The builder captures it by reference.
    TestMonster* m = nullptr;
    SceneManager::AddToBuild("Level1", [&](Scene) {
        Floor();
        MakePlayer({5, 0, 0});
        m = &MakeMonster({-5, 0, 0});
    });
    SceneManager::LoadScene("Level0");
    Tick();
    game::LevelManager* manager = game::LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->LoadNextLevel();
    ASSERT_TRUE(TickUntil([&] { return m != nullptr; }, 20));
    int inactiveFrames = 0;
    // The expectations run before each Tick, so they cover just the frames in which loading is
    // unfinished. The cap of 50 ends the loop if loading never completes.
    while (!manager->fullyLoaded() && inactiveFrames < 50) {
        EXPECT_FALSE(m->isActive);
        EXPECT_FALSE(m->target);
        Tick();
        ++inactiveFrames;
    }
    EXPECT_GT(inactiveFrames, 1);  // it did wait (the old level's unload)
    // The start-up notices the finished load on the frame after it.
    Tick();
    EXPECT_TRUE(m->isActive);
    EXPECT_TRUE(m->target);
    EXPECT_EQ(music->musicClip, chaseMusic);
}

TEST_F(MonsterTest, MusicAndFearFollowTheDistanceOnceTheDelayHasRunOut) {
    Floor();
    auto& player = MakePlayer({0, 0, 3});
    TestMonster& m = MakeMonster({0, 0, 0}, [](TestMonster& mm) {
        mm.isActive = true;  // no first destination: it stands still
        // With a 100 s refresh no path arrives during the test, so the distance changes only when
        // the player is moved.
        mm.pathRefreshTime = game::Timer(100);
        mm.musicStartDelay = game::Timer(0.5f);
        mm.minVolumeDistance = 11;
    });
    m.agent->stoppingDistance(1);
    music->Volume = 0.7f;
    Tick(0.25f);
    Tick(0.25f);  // the delay has just run out: checked at the next frame
    // -1 lies outside the 0.1 to 0.9 range, so the first value written to the meter cannot be
    // mistaken for it.
    EXPECT_FLOAT_EQ(scare->Value(), -1);
    EXPECT_FLOAT_EQ(music->Volume, 0.7f);
    Tick(0.25f);
    // Distances are laid off from where the monster actually stands, which may differ slightly
    // from where it was created.
    const Vector3 at = m.transform().position();
    EXPECT_NEAR(scare->Value(), m.GetMusicVolume(), 1e-5f);

    // Between the agent's own stopping distance (1) and minVolumeDistance (11), clamped to 0.1..0.9.
    struct Case {
        float distance, want;
    };
    // The volume is (11 - d) / (11 - 1) before clamping: 6 gives 0.5 and 8.5 gives 0.25, while 0.5
    // gives 1.05 and is cut to 0.9, and 30 gives -1.9 and is raised to 0.1.
    for (auto [d, want] :
         {Case{0.5f, 0.9f}, Case{1, 0.9f}, Case{6, 0.5f}, Case{8.5f, 0.25f}, Case{11, 0.1f}, Case{30, 0.1f}}) {
        player.transform().position(at + Vector3{0, 0, d});
        Tick(0.02f);
        EXPECT_NEAR(scare->Value(), want, 1e-4f) << "at " << d;
        EXPECT_NEAR(music->Volume, want, 1e-4f) << "at " << d;
    }
    // Equal bounds: the nearest volume throughout.
    m.minVolumeDistance = 1;
    // With both bounds at 1 that division would be by zero; the expected result is the nearest
    // volume, even 5 units away.
    player.transform().position(at + Vector3{0, 0, 5});
    Tick(0.02f);
    EXPECT_NEAR(music->Volume, 0.9f, 1e-4f);
}

TEST_F(MonsterTest, DeactivationStopsItAndRollsTheMusicDownWhileTheWalkingFlagStillFollows) {
    Floor();
    MakePlayer({10, 0, 0});
    TestMonster& m = MakeMonster({-10, 0, 0});
    Ticks(10);
    ASSERT_TRUE(Walking(m));
    const float volume = music->Volume;
    ASSERT_GT(volume, 0);

    ASSERT_TRUE(Messages::Call(m, "ToggleMonsterActive", false));  // as a trigger calls it
    EXPECT_FALSE(m.isActive);
    EXPECT_TRUE(m.agent->isStopped());
    Tick();
    EXPECT_FALSE(Walking(m));
    // Taken one frame after the stop, so any later movement would show.
    const Vector3 held = m.transform().position();
    const float fear = scare->Value();
    Ticks(25);  // half the one-second roll
    EXPECT_LT(music->Volume, volume);
    EXPECT_GT(music->Volume, 0);
    // 56 frames since the call are 1.12 s, past the end of the one-second roll.
    Ticks(30);
    EXPECT_FLOAT_EQ(music->Volume, 0);
    EXPECT_FLOAT_EQ(scare->Value(), fear);  // no longer tracked
    EXPECT_EQ(m.transform().position(), held);

    ASSERT_TRUE(Messages::Call(m, "ToggleMonsterActive", true));
    EXPECT_TRUE(m.isActive);
    EXPECT_FALSE(m.agent->isStopped());
    // One active frame is enough for the distance to drive the music again, so the volume does not
    // stay at 0.
    Tick();
    EXPECT_TRUE(Walking(m));
    EXPECT_GT(music->Volume, 0);
}

TEST_F(MonsterTest, SetMonsterActiveWakesAMonsterPlacedInactiveWithoutScreamOrMusicChange) {
    Floor();
    MakePlayer({5, 0, 0});
    TestMonster& m = MakeMonster({-5, 0, 0}, [](TestMonster& mm) {
        mm.screamOnActive = true;
        // Done before the object wakes, so the start-up has not run when SetMonsterActive is
        // called. isActive is then already true when it does run, and the monster behaves like one
        // placed active: it finds its target and speed but neither screams nor changes the music.
        mm.gameObject().SetActive(false);
    });
    Ticks(3);
    EXPECT_FALSE(m.isActive);
    m.SetMonsterActive();
    EXPECT_TRUE(m.gameObject().activeSelf());
    EXPECT_TRUE(m.isActive);
    Ticks(2);
    EXPECT_TRUE(m.target);
    EXPECT_FLOAT_EQ(m.agent->speed(), 3);
    EXPECT_FALSE(Voice(m).isPlaying());
    EXPECT_EQ(music->musicClip, nullptr);
    // The new speed must reach both the stored walkSpeed and the agent, or the two would disagree.
    m.SetSpeed(5.5f);
    EXPECT_FLOAT_EQ(m.walkSpeed, 5.5f);
    EXPECT_FLOAT_EQ(m.agent->speed(), 5.5f);
}

TEST_F(MonsterTest, SetAgentTargetSnapsOntoTheMeshOrKeepsThePreviousDestination) {
    Floor();
    MakePlayer({5, 0, 0});
    TestMonster& m = MakeMonster({-5, 0, 0}, [](TestMonster& mm) { mm.isActive = true; });
    Tick();
    // Stopped by hand to show that setting a target also sets the agent moving again.
    m.agent->isStopped(true);
    m.SetAgentTarget({3, 3.5f, 4});  // above the floor, within reach
    EXPECT_FALSE(m.agent->isStopped());
    EXPECT_NEAR(m.agent->destination().x, 3, 0.05f);
    EXPECT_NEAR(m.agent->destination().y, 0, 0.1f);
    EXPECT_NEAR(m.agent->destination().z, 4, 0.05f);

    m.agent->isStopped(true);
    m.SetAgentTarget({3, 8, 4});  // nothing walkable within 4 m
    // The agent resumes even when no walkable point was found and the old destination stays.
    EXPECT_FALSE(m.agent->isStopped());
    EXPECT_NEAR(m.agent->destination().z, 4, 0.05f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MonsterTest, StartKillStopsScreamsEverywhereKillsThePlayerAndTakesItsView) {
    Floor();
    auto& player = MakePlayer({3, 0, 0});
    TestMonster& m = MakeMonster({-3, 0, 0});
    Ticks(5);
    ASSERT_FLOAT_EQ(Voice(m).spatialBlend(), 1);

    m.StartKill();
    EXPECT_TRUE(m.agent->isStopped());
    EXPECT_FALSE(Walking(m));
    EXPECT_FALSE(m.isActive);
    // A blend of 0 plays the scream without regard to distance, so it is equally loud everywhere.
    EXPECT_FLOAT_EQ(Voice(m).spatialBlend(), 0);
    EXPECT_TRUE(Voice(m).isPlaying());
    EXPECT_TRUE(Scream(m).Screaming());
    EXPECT_EQ(lifeMusic->musicClip, killMusic);  // the player's death has begun
    EXPECT_TRUE(m.lookTarget->active);
    EXPECT_EQ(state->cameraState(), game::PlayerState::State::Locked);
    EXPECT_TRUE(state->LockedPosition());
    const float fear = scare->Value();
    // Over 1.2 s nothing may turn the scream positional again, and the fear stays put because the
    // kill has made the monster inactive.
    Ticks(60);
    EXPECT_FLOAT_EQ(Voice(m).spatialBlend(), 0);  // it stays so
    EXPECT_FLOAT_EQ(scare->Value(), fear);
    EXPECT_EQ(ErrorsWith("Monster"), 0);
    (void)player;
}

TEST_F(MonsterTest, StartKillWithoutALifeHandlerInTheActiveHierarchySaysSo) {
    Floor();
    auto& player = MakePlayer({3, 0, 0});
    // Switching this object off hides the life handler from the search, which takes in active
    // objects only.
    player.transform().Find("Body")->gameObject().SetActive(false);
    TestMonster& m = MakeMonster({-3, 0, 0});
    Tick();
    m.StartKill();
    EXPECT_EQ(ErrorsWith("TestMonster on 'Monster': no PlayerLifeHandler on its target, so nobody dies"), 1);
    EXPECT_EQ(lifeMusic->musicClip, nullptr);
    // The missing handler does not cut the kill short: the view is still taken.
    EXPECT_TRUE(m.lookTarget->active);
}

// Each test starts one frame in, with an active monster 12 units from a player who carries a
// flashlight. The dim profile differs from the light's starting intensity of 1, so applying it is
// visible.
class DimTest : public MonsterTest {
protected:
    TestMonster* m = nullptr;
    game::FlashLight* flash = nullptr;
    const game::FlashLight::LightProfile dim{0.4f, 0.6f};

    void SetUp() override {
        MonsterTest::SetUp();
        Floor();
        auto& player = MakePlayer({6, 0, 0}, true);
        flash = player.GetComponentInChildren<game::FlashLight>();
        m = &MakeMonster({-6, 0, 0}, [](TestMonster& mm) { mm.isActive = true; });
        // The monster finds its target in this frame, and DimPlayerLight needs that target to
        // reach the light.
        Tick();
    }
};

TEST_F(DimTest, TheLightFlickersOffAndComesBackAtOnceWithTheDimProfile) {
    RoutineHandle dimming = m->StartRoutine(m->DimPlayerLight(dim));
    // The routine runs up to its first wait inside StartRoutine, so the power is already off
    // without a Tick.
    EXPECT_FALSE(flash->isPowered());
    Ticks(10);
    EXPECT_TRUE(dimming.IsRunning());
    EXPECT_FLOAT_EQ(flash->currProfile().intensity, 1);
    ASSERT_TRUE(TickUntil([&] { return !dimming.IsRunning(); }, 60));
    EXPECT_TRUE(flash->isPowered());
    EXPECT_FLOAT_EQ(flash->currProfile().intensity, 0.4f);
    EXPECT_FLOAT_EQ(flash->currProfile().range, 0.6f);
    // The routine listens to both events while it waits and must take its handlers off again when
    // it finishes.
    EXPECT_TRUE(flash->OnPowerOff.empty());
    EXPECT_TRUE(flash->OnProfileChange.empty());
    Tick();
    EXPECT_FLOAT_EQ(flash->animIntensity, 1);  // straight back to idle, no fade-in
}

TEST_F(DimTest, AProfileSetDuringTheFlickerWins) {
    RoutineHandle dimming = m->StartRoutine(m->DimPlayerLight(dim));
    Ticks(5);
    // The change is heard during the wait, so the routine still restores the power but leaves out
    // its own dim profile.
    flash->SetProfile({0.8f, 0.9f});  // a profile trigger entered meanwhile
    ASSERT_TRUE(TickUntil([&] { return !dimming.IsRunning(); }, 60));
    EXPECT_TRUE(flash->isPowered());
    EXPECT_FLOAT_EQ(flash->currProfile().intensity, 0.8f);
    EXPECT_FLOAT_EQ(flash->currProfile().range, 0.9f);
}

TEST_F(DimTest, PowerRestoredByOthersFirstKeepsItWaiting) {
    RoutineHandle dimming = m->StartRoutine(m->DimPlayerLight(dim));
    Tick();
    flash->SetPower(true, false);
    // Three seconds, while an undisturbed flicker ends within 70 frames. Restored power does not
    // end the wait, and the dim profile is not applied.
    Ticks(150);
    EXPECT_TRUE(dimming.IsRunning());
    EXPECT_FLOAT_EQ(flash->currProfile().intensity, 1);
}

TEST_F(DimTest, AMonsterThatGoesMidWaitLeavesNoHandlersAndAGoneLightEndsTheWait) {
    m->StartRoutine(m->DimPlayerLight(dim));
    Tick();
    Destroy(m->gameObject());
    // Destroy takes effect with the frame. The handlers must go with the monster, or the light's
    // next event would call into a destroyed object.
    Tick();
    EXPECT_TRUE(flash->OnPowerOff.empty());
    EXPECT_TRUE(flash->OnProfileChange.empty());
    Ticks(40);  // the clip's end finds nobody
    flash->SetProfile({0.5f, 0.5f});

    TestMonster& other = MakeMonster(
        {-6, 0, 3}, [](TestMonster& mm) { mm.isActive = true; }, "Other");
    Tick();
    // The first monster's flicker left the light off, so it is lit again before the second dimming
    // starts.
    flash->SetPower(true, false);
    RoutineHandle dimming = other.StartRoutine(other.DimPlayerLight(dim));
    Tick();
    // The awaited event can no longer come, so the routine has to notice that the light is gone
    // and end by itself. flash must not be used after this.
    Destroy(flash->gameObject());
    Ticks(2);
    EXPECT_FALSE(dimming.IsRunning());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MonsterTest, DimmingAPlayerWithoutAFlashlightEndsAtOnce) {
    Floor();
    MakePlayer({6, 0, 0});
    TestMonster& m = MakeMonster({-6, 0, 0}, [](TestMonster& mm) { mm.isActive = true; });
    Tick();
    RoutineHandle dimming = m.StartRoutine(m.DimPlayerLight({0.5f, 0.5f}));
    // With no light to dim, the routine finishes inside StartRoutine, so no frame is needed before
    // the check.
    EXPECT_FALSE(dimming.IsRunning());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MonsterTest, TheStabLocksTurnsScreamsThenKillsAfterItsDelay) {
    Floor();
    MakePlayer({3, 0, 0});
    TestMonster& m = MakeMonster({-3, 0, 0}, [this](TestMonster& mm) {
        mm.isActive = true;
        mm.timeToStab = 0.5f;
        auto* stab = mm.gameObject().AddComponent<AudioSource>();
        stab->playOnAwake(false);
        stab->clip(Clip("stab"));
        mm.stabSound = stab;
    });
    m.lookTarget->lockPosition = false;  // so the lock seen is the stab's own
    Tick();
    m.StartRoutine(m.StabKill());
    // Everything before the delay happens at once: the log entry, the locks and the scream are
    // there without a Tick.
    EXPECT_TRUE(log().Contains("死"));
    EXPECT_TRUE(state->LockedPosition());
    EXPECT_EQ(state->cameraState(), game::PlayerState::State::Locked);
    EXPECT_TRUE(Scream(m).Screaming());
    // 20 frames are 0.4 s, short of the 0.5 s delay; the 6 after them make 0.52 s, so the kill and
    // the stab sound fall in between.
    Ticks(20);
    EXPECT_EQ(lifeMusic->musicClip, nullptr);
    EXPECT_FALSE(m.stabSound->isPlaying());
    Ticks(6);
    EXPECT_EQ(lifeMusic->musicClip, killMusic);
    EXPECT_TRUE(m.stabSound->isPlaying());
}

TEST_F(MonsterTest, MissingReferencesAreReportedOnceEachAndNothingBreaks) {
    MakePlayer({3, 0, 0});
    // Built without the usual wiring, so each reference checked below is empty.
    TestMonster& m = MakeWith<TestMonster>("Bare", [](TestMonster& mm) { mm.screamOnActive = true; });
    Ticks(5);
    EXPECT_TRUE(m.isActive);
    // Switching off and on and killing twice uses the same empty references repeatedly, so a
    // report on each use would push the counts above 1.
    m.SetMonsterInActive();
    m.SetMonsterActive();
    m.StartKill();
    m.StartRoutine(m.StabKill());
    Ticks(5);
    for (const char* field :
         {"agent", "animator", "screamBehavior", "musicHandler", "scareMeter", "lookTarget", "stabSound"})
        EXPECT_EQ(ErrorsWith(std::string("TestMonster on 'Bare': no ") + field + " is set"), 1) << field;
    EXPECT_EQ(lifeMusic->musicClip, killMusic);  // the kills still reach the player
}

}  // namespace
