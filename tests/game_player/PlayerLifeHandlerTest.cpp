/*
 * Runs a player's death and the one-player rule frame by frame in small scenes. A death test boots
 * a level whose manager counts its resets, builds a life handler with whatever pieces the case
 * needs, calls into it and then steps the clock to the frames where each effect is due. At 0.02 s
 * a frame, the three-second wait before the death screen is 150 frames, so the tests can check the
 * frame before and the frame of the request. The instance tests create players in a chosen order
 * and look at which object is pending destruction and what Start does to the shared state and the
 * fader.
 */
#include <memory>

#include "engine/animation/Animation.h"
#include "engine/physics/CharacterController.h"
#include "game/audio/MusicSoundHandler.h"
#include "game/core/ObjectTimer.h"
#include "game/core/PlayerState.h"
#include "game/flow/LevelManager.h"
#include "game/player/CameraKick.h"
#include "game/player/PlayerInstanceHandler.h"
#include "game/player/PlayerLifeHandler.h"
#include "game/player/PlayerMovement.h"

#include "LifeFixture.h"

using namespace engine;
using game::LevelManager;
using game::PlayerInstanceHandler;
using game::PlayerLifeHandler;
using life_test::LifeTest;

namespace {

// BootLevel has to run before any Kill whose resets are counted, because the counter is attached
// to the manager that the loaded level creates. Tests that leave it out run without a manager.
class PlayerLifeTest : public LifeTest {
protected:
    std::shared_ptr<game::MusicSoundHandler> music = std::make_shared<game::MusicSoundHandler>();
    std::shared_ptr<AudioClip> killMusic = Clip("kill_music", 10);
    std::shared_ptr<game::PlayerState> state = std::make_shared<game::PlayerState>();
    LevelManager* manager = nullptr;
    // Counts OnReset calls of the booted manager. The tests use it as the sign that a death screen
    // request was accepted, since a refused one does not raise it.
    int resets = 0;

    /// Level0 holds the level manager; Death is the death screen.
    void BootLevel() {
        SceneManager::AddToBuild("Level0", [](Scene) {
            auto* m = SceneObject::Create("LevelManager").AddComponent<LevelManager>();
            m->Levels = {"Level0"};
            m->deathScreenSceneName = "Death";
        });
        SceneManager::AddToBuild("Death", [](Scene) { SceneObject::Create("Death_marker"); });
        SceneManager::LoadScene("Level0");
        // The frame lets the requested scene load and its manager wake; only then is Instance
        // read.
        Tick();
        manager = LevelManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->OnReset.Add([this] { ++resets; });
    }

    /// The player's life handler wired to a heart, the music and a body-drop sound.
    PlayerLifeHandler& MakeLife(game::HeartBeatBehavior* heart) {
        // The scope holds back waking until it closes, so the handler wakes with its heart, sound
        // and music already assigned.
        BuildScope scope;
        auto& obj = Make("Player");
        auto* drop = obj.AddComponent<AudioSource>();
        drop->clip(Clip("body_drop"));
        auto* life = obj.AddComponent<PlayerLifeHandler>();
        life->playerHeart = heart;
        life->bodyDropSound = drop;
        life->musicHandler = music;
        life->killMusic = killMusic;
        // A roll of 0.5 s is 25 frames, which the kill test steps through exactly.
        life->killVolumeRollDur = 0.5f;
        return *life;
    }

    static bool Loaded(const std::string& scene) { return SceneManager::GetSceneByName(scene).isLoaded(); }
};

// The frames add up along one clock: 10 + 40 reach 1 s, 99 more reach 2.98 s, and one more reaches
// 3 s. Changing one count moves every later check.
TEST_F(PlayerLifeTest, KillRunsTheDeathSequenceAndAsksForTheDeathScreenAfterThreeSeconds) {
    BootLevel();
    game::LoadFader& fader = MakeUIWithFader();
    auto& heart = MakeHeart();
    // Starts above zero so that the later value of 0 proves the death calmed it.
    heart.panicLevel = 0.6f;
    PlayerLifeHandler& life = MakeLife(&heart);
    Tick();
    EXPECT_EQ(life.fader.Get(), &fader);  // found under the root although inactive

    life.Kill();
    // At the kill: death music, the heart stopping, the dimming under way.
    EXPECT_EQ(music->musicClip, killMusic);
    EXPECT_TRUE(heart.wasKilled());
    Ticks(10);  // 0.2 s
    EXPECT_FLOAT_EQ(music->Volume, 1);
    EXPECT_GT(fader.alpha(), 0);
    // Dimming ends at 0.15, not at full black; the picture stays partly visible until the death
    // screen is asked for.
    Ticks(40);  // the fader's one second
    EXPECT_FLOAT_EQ(fader.alpha(), 0.15f);
    EXPECT_EQ(heart.panicLevel, 0);
    EXPECT_TRUE(heart.stoppedBeating());

    Ticks(99);  // 2.98 s since the kill
    EXPECT_EQ(resets, 0);
    // The music holds full volume through the whole wait. Its roll to zero starts with the
    // request, not with the kill.
    EXPECT_FLOAT_EQ(music->Volume, 1);
    Tick();  // 3 s: the first frame after the wait
    EXPECT_EQ(resets, 1);
    Ticks(25);  // 0.5 s roll
    EXPECT_FLOAT_EQ(music->Volume, 0);
    // The load takes a number of frames this test does not fix, so it polls for up to 100 frames,
    // or 2 s.
    EXPECT_TRUE(TickUntil([] { return Loaded("Death"); }, 100));
    EXPECT_FALSE(Loaded("Level0"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PlayerLifeTest, EveryKillStartsAnotherRunWhileDeathAnimEndRunsOnce) {
    BootLevel();
    MakeUIWithFader();
    auto& heart = MakeHeart();
    PlayerLifeHandler& life = MakeLife(&heart);
    Tick();

    // Called directly, as the end of the animation would, without a Kill first. It sets loaded,
    // and that flag marks the work as done for later calls.
    life.DeathAnimEnd();
    EXPECT_TRUE(life.loaded);
    EXPECT_EQ(life.bodyDropSound->oneShotCount(), 1);
    Tick();
    // Call returns true because the method was found and run; the unchanged one-shot count shows
    // that the run did nothing.
    EXPECT_TRUE(Messages::Call(life, "DeathAnimEnd"));  // a second scripted call
    EXPECT_EQ(life.bodyDropSound->oneShotCount(), 1);
    TickUntil([&] { return resets > 0; }, 200);
    // Spare frames in which a second request, had one been started, would show up as a further
    // reset or a refusal.
    Ticks(5);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(log().Count("refused", LogType::Warning), 0);  // no second request was made
}

// Both kills start their own three-second wait, so both requests fall in frame 150. The first
// raises OnReset and begins loading; the second meets a manager that is already loading and leaves
// one warning.
TEST_F(PlayerLifeTest, KillHasNoGuardSoTwoKillsAskForTheDeathScreenTwice) {
    BootLevel();
    MakeUIWithFader();
    PlayerLifeHandler& life = MakeLife(&MakeHeart());
    Tick();
    life.Kill();
    life.Kill();
    Ticks(150);
    EXPECT_EQ(resets, 1);  // the level manager refuses the second request while it loads
    EXPECT_EQ(log().Count("LoadDeathScreen refused", LogType::Warning), 1);
}

// Each missing piece is reported and skipped, so the wait behind them still runs. Resets reaching
// 1 at 3 s shows that no missing piece ends the sequence early.
TEST_F(PlayerLifeTest, ADeathWithMissingPiecesLogsEachAndStillReachesTheDeathScreen) {
    BootLevel();  // no user-interface root, no heart, no music
    auto& life = MakeWith<PlayerLifeHandler>("LonePlayer");
    Tick();
    life.Kill();
    EXPECT_TRUE(log().Contains("PlayerLifeHandler on 'LonePlayer': no musicHandler is set", LogType::Error));
    EXPECT_TRUE(log().Contains("PlayerLifeHandler on 'LonePlayer': no playerHeart is set", LogType::Error));
    EXPECT_TRUE(log().Contains("PlayerLifeHandler on 'LonePlayer': no fader is set", LogType::Error));
    Ticks(150);
    EXPECT_EQ(resets, 1);
}

TEST_F(PlayerLifeTest, WithoutALevelManagerTheDeathIsALoggedErrorNotACrash) {
    auto& life = MakeWith<PlayerLifeHandler>("Player");
    Tick();
    life.Kill();
    // One frame more than the 150 of the wait, so the lookup of the manager has certainly
    // happened.
    Ticks(151);
    EXPECT_TRUE(log().Contains("PlayerLifeHandler on 'Player': no LevelManager in the loaded scenes", LogType::Error));
}

TEST_F(PlayerLifeTest, KillSequenceKicksTheCameraThenTriggersTheCollapseForTheMoveState) {
    auto clip = std::make_shared<AnimationClip>("body_idle", 1.0f, true);
    auto controllerData = std::make_shared<AnimatorController>();
    // Both triggers leave the same idle state for different targets, so firing the wrong one ends
    // in a state the test can tell apart.
    controllerData->AddTrigger("die").AddTrigger("crouchDie");
    controllerData->AddState("idle", clip);
    controllerData->AddState("dead", clip);
    controllerData->AddState("crouchDead", clip);
    controllerData->AddTransition("idle", "dead").AddCondition(AnimatorConditionMode::If, "die");
    controllerData->AddTransition("idle", "crouchDead").AddCondition(AnimatorConditionMode::If, "crouchDie");

    // Each pass builds its own player and state asset, so nothing carries over from the standing
    // case to the crawling one.
    for (bool crawling : {false, true}) {
        SCOPED_TRACE(crawling ? "crawling" : "standing");
        auto pState = std::make_shared<game::PlayerState>();
        pState->ResetState();
        PlayerLifeHandler* life = nullptr;
        game::CameraKick* kick = nullptr;
        {
            BuildScope scope;
            auto& player = Make("Player");
            auto& cam = Make("Camera", &player.transform());
            cam.transform().localPosition({0, 1.6f, 0});
            kick = cam.AddComponent<game::CameraKick>();
            kick->moveBackDur = 1;
            player.AddComponent<CharacterController>();
            auto* movement = player.AddComponent<game::PlayerMovement>();
            movement->state = pState;
            movement->maxSlideSpeed = std::make_shared<game::ObjectFloat>(3.0f);
            movement->crawlCooldown = std::make_shared<game::ObjectTimer>(1.0f);
            // Set before waking. Two frames later the movement has turned it into the crawling
            // state, which is what the handler's choice of trigger is checked against.
            movement->inCrawlArea = crawling;
            auto* animator = player.AddComponent<Animator>();
            animator->runtimeAnimatorController(controllerData);
            life = player.AddComponent<PlayerLifeHandler>();
            life->controller = movement;
            life->camKick = kick;
            life->animator = animator;
            life->deathKick = 0.4f;
            life->timeBeforeDropDead = 0.5f;
            life->killString = "die";
            life->crouchKillString = "crouchDie";
        }
        Ticks(2);
        ASSERT_EQ(life->controller->IsState(game::PlayerMovement::MoveState::crawling), crawling);

        EXPECT_EQ(Messages::Send(life->gameObject(), "KillSequence"), 1);
        // The kick lands inside the Send itself, before any frame passes; only the collapse waits.
        EXPECT_FLOAT_EQ(kick->transform().localPosition().z, 0.4f);
        // 24 frames are 0.48 s, just short of timeBeforeDropDead at 0.5 s. Two more make 0.52 s,
        // enough for the trigger and its transition.
        Ticks(24);
        EXPECT_TRUE(life->animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
        Ticks(2);
        EXPECT_TRUE(life->animator->GetCurrentAnimatorStateInfo(0).IsName(crawling ? "crouchDead" : "dead"));
        // Removed at once, so the next pass starts without a second player in the scene.
        DestroyImmediate(&life->gameObject());
    }
    EXPECT_EQ(log().Count("PlayerLifeHandler", LogType::Error), 0);
}

class PlayerInstanceTest : public LifeTest {
protected:
    std::shared_ptr<game::PlayerState> state = std::make_shared<game::PlayerState>();

    // The state goes in through the setup callback, before the handler wakes, so Start finds it.
    PlayerInstanceHandler& MakePlayer(const std::string& name) {
        return MakeWith<PlayerInstanceHandler>(name, [this](PlayerInstanceHandler& p) { p.state = state; });
    }
};

// The choice is made while the second object is being created, but the object itself leaves only
// with the next frame. That is why the search for remaining players comes after the Tick.
TEST_F(PlayerInstanceTest, ANewerPlayerRemovesItselfOnCreation) {
    PlayerInstanceHandler& first = MakePlayer("Player");
    Tick();
    PlayerInstanceHandler& second = MakePlayer("Player2");
    EXPECT_TRUE(second.gameObject().IsDestroyPending());  // in its creation step
    EXPECT_FALSE(first.gameObject().IsDestroyPending());
    Tick();
    auto players = FindObjectsOfType<PlayerInstanceHandler>();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0], &first);
}

TEST_F(PlayerInstanceTest, OfTwoPlayersWokenInOneBuildTheFirstStays) {
    PlayerInstanceHandler* a = nullptr;
    PlayerInstanceHandler* b = nullptr;
    {
        // Neither player wakes until the scope closes, so both already exist when the first check
        // runs. Creation order still decides, and exactly one survives.
        BuildScope scope;
        a = &MakePlayer("PlayerA");
        b = &MakePlayer("PlayerB");
    }
    EXPECT_FALSE(a->gameObject().IsDestroyPending());
    EXPECT_TRUE(b->gameObject().IsDestroyPending());
}

TEST_F(PlayerInstanceTest, StartFreesThePlayerAndFadesThePictureIn) {
    game::LoadFader& fader = MakeUIWithFader();
    // Locks both the camera state and the position first, so that the values after Start can only
    // come from Start.
    state->SetState(game::PlayerState::State::Locked);
    state->LockedPosition(true);
    MakePlayer("Player");
    Tick();
    EXPECT_FALSE(state->LockedPosition());
    EXPECT_EQ(state->cameraState(), game::PlayerState::State::World);
    // Faded out still reads true while the fade in runs; it turns false once the second of fading,
    // 50 frames, is over.
    EXPECT_TRUE(fader.IsFadedOut());  // fading in
    Ticks(50);
    EXPECT_FALSE(fader.IsFadedOut());
    EXPECT_EQ(fader.alpha(), 0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PlayerInstanceTest, WithoutAFaderStartStillFreesThePlayer) {
    state->SetState(game::PlayerState::State::Locked);
    state->LockedPosition(true);
    MakePlayer("Player");
    Tick();
    EXPECT_FALSE(state->LockedPosition());
    EXPECT_EQ(state->cameraState(), game::PlayerState::State::World);
    EXPECT_EQ(Errors(), 0);

    // It has no state either, yet no error follows: it is marked for destruction on creation,
    // before the check that reports a missing state.
    auto& bare = MakeWith<PlayerInstanceHandler>("Bare");  // a later player: removes itself, logs nothing
    EXPECT_TRUE(bare.gameObject().IsDestroyPending());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PlayerInstanceTest, AMissingStateIsALoggedError) {
    MakeWith<PlayerInstanceHandler>("Player");
    Tick();
    EXPECT_TRUE(log().Contains("PlayerInstanceHandler on 'Player': no state is set", LogType::Error));
}

}  // namespace
