/*
 * Checks how a positional sound system finds the player, waits for loading, and places pooled
 * sounds around the player rather than around itself. The placement tests build a player, a pooler
 * over a one-clip template and a system, tick until target() is set, then call PlaySound and read
 * the result from the back of the pooler's active pool. That order matters, because a request made
 * before the player is found is dropped. The remaining tests cover a level still loading, an early
 * request and a level without a player.
 */
#include "engine/core/Messages.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PosititonalSoundPoolSystem.h"

#include "game_audio/SoundFixture.h"

using namespace engine;
using game::PoolableSound;
using game::PosititonalSoundPoolSystem;
using game::SoundPooler;
using sound_test::Clip;
using sound_test::Fixed;
using sound_test::SoundTest;

namespace {

class PositionalSoundTest : public SoundTest {
protected:
    /// The sound object the pooler handed out last.
    static PoolableSound& Last(SoundPooler& p) { return *p.activePool.back().Get(); }

    /// A player standing at feet, turned by yaw degrees; its movement is switched off (it only marks the player).
    Transform& MakePlayer(Vector3 feet, float yaw = 0) {
        auto& pm = MakeWith<game::PlayerMovement>("Player", [&](game::PlayerMovement& p) {
            p.enabled(false);
            p.transform().position(feet);
            p.transform().rotation(Euler(0, yaw, 0));
        });
        return pm.transform();
    }
};

TEST_F(PositionalSoundTest, FindsThePlayerOnceTheLevelIsLoadedAndPlacesSoundsOnACircleAroundIt) {
    Transform& player = MakePlayer({2, 0, 3}, 30);
    SoundPooler& pooler = MakePooler(Template({Fixed(Clip("whisper", 5))}));
    // The system is placed at x = 50, far from the player at (2, 0, 3), so a sound placed around
    // the system itself would fail the 5 unit distance check below.
    auto& system =
        MakeSystem<PosititonalSoundPoolSystem>("Whispers", &pooler, {50, 0, 0}, [](PosititonalSoundPoolSystem& s) {
            s.possibleDirections = {0, 1, 0};
            s.defaultDirection = {0, 0, 1};
            s.minRadius = 5;
            s.maxRadius = 5;
        });
    EXPECT_EQ(system.target(), nullptr);
    ASSERT_TRUE(TickUntil([&] { return system.target() != nullptr; }, 10));
    EXPECT_EQ(system.target(), &player);

    // Both start outside the -180 to 180 degrees that atan2 can give, so the first sound sets them
    // both.
    float minBearing = 360, maxBearing = -360;
    for (int i = 0; i < 40; ++i) {
        system.PlaySound();
        PoolableSound& s = Last(pooler);
        EXPECT_EQ(s.transform().parent(), &system.transform());
        const Vector3 offset = s.transform().position() - player.position();
        EXPECT_NEAR(offset.y, 0, 1e-4f);
        EXPECT_NEAR(glm::length(offset), 5, 1e-3f);
        // With x as the first argument, 0 degrees is +Z and 90 is +X: an offset of (5, 0, 0) gives
        // a bearing of 90.
        const float bearing = glm::degrees(std::atan2(offset.x, offset.z));
        minBearing = std::min(minBearing, bearing);
        maxBearing = std::max(maxBearing, bearing);
        EXPECT_TRUE(s.source->isPlaying());
    }
    EXPECT_GT(maxBearing - minBearing, 270);  // spread all round, not a fixed direction

    // Placed once: the sound stays when the player walks on.
    const Vector3 placed = Last(pooler).transform().position();
    player.position(player.position() + Vector3(10, 0, 0));
    Tick();
    EXPECT_EQ(Last(pooler).transform().position(), placed);
}

TEST_F(PositionalSoundTest, FixedAxesKeepTheDefaultDirectionInThePlayersSpaceAndRadiiBoundTheDistance) {
    Transform& player = MakePlayer({0, 0, 0}, 90);  // facing +X
    SoundPooler& pooler = MakePooler(Template({Fixed(Clip("knock", 5))}));
    auto& system = MakeSystem<PosititonalSoundPoolSystem>("Knocks", &pooler, {}, [](PosititonalSoundPoolSystem& s) {
        // possibleDirections is left alone here, so the direction must not vary. The default +Z,
        // turned by the player's yaw of 90 degrees, becomes +X, which leaves y and z at 0 and puts
        // the whole radius, 2 to 4, into x.
        s.defaultDirection = {0, 0, 1};
        s.minRadius = 2;
        s.maxRadius = 4;
    });
    ASSERT_TRUE(TickUntil([&] { return system.target() != nullptr; }, 10));
    for (int i = 0; i < 20; ++i) {
        system.PlaySound();
        const Vector3 p = Last(pooler).transform().position() - player.position();
        EXPECT_NEAR(p.y, 0, 1e-4f);
        EXPECT_NEAR(p.z, 0, 1e-4f);
        EXPECT_GE(p.x, 2 - 1e-4f);
        EXPECT_LE(p.x, 4 + 1e-4f);
    }
}

TEST_F(PositionalSoundTest, WaitsForTheLevelManagerToFinishLoadingBeforeLookingForThePlayer) {
    Transform& player = MakePlayer({0, 0, 0});
    // A manager that has not started yet reads as still loading.
    auto& manager = MakeWith<game::LevelManager>("LevelManager", [](game::LevelManager& m) { m.enabled(false); });
    SoundPooler& pooler = MakePooler(Template({Fixed(Clip("c"))}));
    auto& system = MakeSystem<PosititonalSoundPoolSystem>("Patient", &pooler);
    Ticks(10);
    EXPECT_EQ(system.target(), nullptr);
    // Enabling lets the manager start and finish loading. Only then may the system find the
    // player, who has been there all along, and the wait itself must log no error.
    manager.enabled(true);
    ASSERT_TRUE(TickUntil([&] { return system.target() != nullptr; }, 10));
    EXPECT_EQ(system.target(), &player);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PositionalSoundTest, APlayRequestBeforeThePlayerIsFoundIsDroppedWithAWarning) {
    MakePlayer({0, 0, 0});
    SoundPooler& pooler = MakePooler(Template({Fixed(Clip("c"))}));
    auto& system = MakeSystem<PosititonalSoundPoolSystem>("Early", &pooler);
    // No frame has run since the system was made, so target() is still null at this call.
    system.PlaySound();
    EXPECT_TRUE(log().Contains(
        "PosititonalSoundPoolSystem on 'Early': PlaySound before the player was found; the sound is dropped",
        LogType::Warning));
    // Both pools stay empty, so the request ends before the pooler has created or recycled a
    // sound.
    EXPECT_TRUE(pooler.activePool.empty());
    EXPECT_TRUE(pooler.inactivePool.empty());
}

TEST_F(PositionalSoundTest, NoPlayerInTheLevelIsAnErrorNamingTheSystem) {
    SoundPooler& pooler = MakePooler(Template({Fixed(Clip("c"))}));
    auto& system = MakeSystem<PosititonalSoundPoolSystem>("NoPlayer", &pooler);
    Ticks(5);
    EXPECT_EQ(system.target(), nullptr);
    EXPECT_TRUE(log().Contains("PosititonalSoundPoolSystem on 'NoPlayer': no PlayerMovement in the loaded scenes",
                               LogType::Error));
}

}  // namespace
