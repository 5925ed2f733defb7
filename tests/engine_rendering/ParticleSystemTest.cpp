/*
 * Steps a ParticleSystem through simulated frames and checks its live particle count and play
 * state. The lambda given to MakeWith sets the fields before the system wakes, so playOnAwake and
 * a burst at time 0 take effect before the first tick. A plain tick advances 0.02 s, so 50 ticks
 * make one second. Several tests use a lifetime of 100 s so that no death lowers the count.
 */
#include "engine/rendering/ParticleSystem.h"

#include "EngineTest.h"

using namespace engine;

namespace {

using ParticleSystemTest = testing_support::EngineTest;

// No steady emission and short lives; tests set what they need after it.
void Quiet(ParticleSystem& ps) {
    ps.rateOverTime = 0;
    ps.startLifetime = 1;
}

TEST_F(ParticleSystemTest, EmitAddsParticlesThatLiveTheirLifetime) {
    auto& ps = MakeWith<ParticleSystem>("Sparks", [](ParticleSystem& p) {
        Quiet(p);
        p.playOnAwake = false;
    });
    EXPECT_FALSE(ps.isPlaying());
    ps.Emit(12);
    EXPECT_EQ(ps.particleCount(), 12);
    EXPECT_FALSE(ps.isPlaying());  // emitting by hand does not start the system
    // 49 ticks are 0.98 s, just short of the 1 s lifetime; the two after them pass it at 1.02 s.
    Ticks(49);
    EXPECT_EQ(ps.particleCount(), 12);
    Ticks(2);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, BurstsRepeatAtTheirInterval) {
    auto& ps = MakeWith<ParticleSystem>("Burst", [](ParticleSystem& p) {
        Quiet(p);
        p.playOnAwake = false;
        p.startLifetime = 100;
        p.duration = 10;
        // Three particles, four times: 12 in the end. The samples below lie at least 0.1 s from a
        // burst, so rounding in the summed frame times cannot change a count.
        p.bursts.push_back({0.5f, 3, 4, 1.0f});  // at 0.5, 1.5, 2.5, 3.5 s
    });
    ps.Play();
    // Count at game times, in frames of 0.1 s.
    for (auto [time, want] : {std::pair{0.4f, 0}, {0.6f, 3}, {1.4f, 3}, {1.6f, 6}, {3.6f, 12}, {9.9f, 12}}) {
        while (Time::time() + 1e-4f < time) Tick(0.1f);
        EXPECT_EQ(ps.particleCount(), want) << "at " << time;
    }
}

TEST_F(ParticleSystemTest, LoopingSystemsBurstAgainEachCycle) {
    auto& ps = MakeWith<ParticleSystem>("Loop", [](ParticleSystem& p) {
        Quiet(p);
        p.startLifetime = 100;
        p.duration = 1;
        p.bursts.push_back({0, 5, 1, 0.01f});
    });
    EXPECT_TRUE(ps.isPlaying());  // plays on awake
    EXPECT_EQ(ps.particleCount(), 5);
    Ticks(51);  // just past one second: the second cycle has begun
    EXPECT_EQ(ps.particleCount(), 10);
    Tick(0.3f);  // one long frame crossing no further cycle
    EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(ParticleSystemTest, RateEmitsSteadilyAndMaxParticlesCaps) {
    auto& ps = MakeWith<ParticleSystem>("Smoke", [](ParticleSystem& p) {
        p.rateOverTime = 50;
        p.startLifetime = 100;
        p.maxParticles = 30;
    });
    Ticks(25);  // 0.5 s
    EXPECT_EQ(ps.particleCount(), 25);
    Ticks(25);
    // One second at 50 per second would make 50; the cap holds it at 30, for Emit as well.
    EXPECT_EQ(ps.particleCount(), 30);
    ps.Emit(10);
    EXPECT_EQ(ps.particleCount(), 30);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsParticlesDie) {
    auto& ps = MakeWith<ParticleSystem>("Fire", [](ParticleSystem& p) {
        p.rateOverTime = 100;
        p.startLifetime = 0.2f;
    });
    Ticks(10);
    EXPECT_GT(ps.particleCount(), 0);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_FALSE(ps.isStopped());  // particles still alive
    const int left = ps.particleCount();
    Tick();
    EXPECT_LE(ps.particleCount(), left);
    // With the single tick above this makes 0.24 s since Stop, so even a particle born in the last
    // emitting frame has outlived its 0.2 s.
    Ticks(11);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());

    ps.Play();
    Ticks(5);
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemPlaysUntilItsLastParticleDies) {
    auto& ps = MakeWith<ParticleSystem>("Once", [](ParticleSystem& p) {
        Quiet(p);
        p.looping = false;
        p.duration = 0.5f;
        p.startLifetime = 1;
        p.bursts.push_back({0.1f, 2, 1, 0.01f});
    });
    Ticks(30);  // 0.6 s: emission over, particles alive
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 2);
    // The burst at 0.1 s leaves particles that die at about 1.1 s; this brings the time to 1.2 s.
    Ticks(30);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheObjectsForwardAndLeaveTheGameRandomAlone) {
    Random::InitState(7);
    // The first value drawn after seeding with 7. The generator is seeded again below, so the last
    // check fails if creating, emitting or updating particles draws from Random.
    const float expected = [] {
        Random::InitState(7);
        return Random::value();
    }();
    Random::InitState(7);
    auto& ps = MakeWith<ParticleSystem>("Jet", [](ParticleSystem& p) {
        Quiet(p);
        p.playOnAwake = false;
        p.coneAngle = 0;
        p.startSpeed = 2;
    });
    ps.transform().eulerAngles({0, 90, 0});
    ps.Emit(3);
    // A third of a second at speed 2 covers 2/3. The turn about y points forward along +x, and a
    // cone angle of 0 leaves no sideways spread.
    Tick(0.5f / 1.5f);
    for (const auto& p : ps.particles()) {
        EXPECT_NEAR(p.position.x, 2.0f / 3.0f, 1e-4f);
        EXPECT_NEAR(p.position.z, 0.0f, 1e-4f);
    }
    EXPECT_EQ(Random::value(), expected);
}

}  // namespace
