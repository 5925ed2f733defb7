// The crawling monster: its speed rule, the slow window, the strike, the
// stand-off after a strike and its restart volumes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Messages.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/CrawlEnemyRestartTrigger.h"

#include "CrawlerFixture.h"

using namespace engine;
using crawler_test::CrawlerTest;
using crawler_test::CrawlingMonsterBehavior;
using crawler_test::States;

namespace {

// 1/32 s frames count the 0.25 s window down exactly: 8 slow frames.
constexpr float kFrame = 1.0f / 32;

TEST_F(CrawlerTest, TheSpeedRuleTakesTheFirstRuleThatHolds) {
    Floor();
    MakePlayer({20, 0, 0});
    CrawlingMonsterBehavior& m = MakeCrawler({-15, 0, 0}, [](CrawlingMonsterBehavior& mm) { mm.isActive = true; });
    m.enabled(false);  // only the rule under test runs the window
    Tick(kFrame);

    struct Case {
        float dist;
        float want;
    };
    // Window left: far, middle and the two slow speeds; the bounds as the rules draw them.
    for (auto [dist, want] : std::vector<Case>{{12, kCatchUp},
                                               {10.01f, kCatchUp},
                                               {10, kWalk},
                                               {5, kWalk},
                                               {4.99f, kSlow},
                                               {2, kSlow},
                                               {1.99f, kClose},
                                               {0, kClose}}) {
        m.RestartKillTimer();
        EXPECT_FLOAT_EQ(m.GetSpeed(dist), want) << "at " << dist;
    }
    // Only the slow speeds run the window down, by one frame each.
    m.RestartKillTimer();
    m.GetSpeed(12);
    m.GetSpeed(7);
    EXPECT_FLOAT_EQ(m.slowChaseTime.CurrentDuration(), 0);
    m.GetSpeed(4);
    m.GetSpeed(1);
    EXPECT_FLOAT_EQ(m.slowChaseTime.CurrentDuration(), 2 * kFrame);

    // Window used up: walking speed inside slowingDistance, the catch-up still far behind.
    m.slowChaseTime.CurrentDuration(m.slowChaseTime.Duration());
    for (auto [dist, want] : std::vector<Case>{{12, kCatchUp}, {7, kWalk}, {4, kWalk}, {1, kWalk}})
        EXPECT_FLOAT_EQ(m.GetSpeed(dist), want) << "used up, at " << dist;
    EXPECT_FLOAT_EQ(m.slowChaseTime.CurrentDuration(), m.slowChaseTime.Duration());
}

TEST_F(CrawlerTest, LeavingTheSlowingDistancePausesTheWindowAndComingBackContinuesIt) {
    Floor();
    MakePlayer({20, 0, 0});
    CrawlingMonsterBehavior& m = MakeCrawler({-15, 0, 0}, [](CrawlingMonsterBehavior& mm) { mm.isActive = true; });
    m.enabled(false);
    Tick(kFrame);
    std::vector<float> speeds;
    for (float dist : {4, 4, 4, 7, 7, 7, 7, 4, 4, 4, 4, 4, 4}) speeds.push_back(m.GetSpeed(dist));
    const std::vector<float> want{kSlow, kSlow, kSlow, kWalk, kWalk, kWalk, kWalk,
                                  kSlow, kSlow, kSlow, kSlow, kSlow, kWalk};
    EXPECT_EQ(speeds, want);
    // The window does not refill by itself; a restart does.
    EXPECT_FLOAT_EQ(m.GetSpeed(4), kWalk);
    m.RestartKillTimer();
    EXPECT_FLOAT_EQ(m.GetSpeed(4), kSlow);
}

TEST_F(CrawlerTest, APlayerWithinSlowingDistanceGetsExactlyTheWindowThenItWalksInAndStrikes) {
    Floor();
    auto& player = MakePlayer({0, 0, 4.5f}, true);
    auto* flash = player.GetComponentInChildren<game::FlashLight>();
    CrawlingMonsterBehavior& m = MakeCrawler({0, 0, 0}, [](CrawlingMonsterBehavior& mm) {
        mm.slowSpeed = 0.05f;  // it barely gains while the window lasts
        mm.closeQuaterSpeed = 0.05f;
    });
    // The chase starts on the start-up's frame: 8 slow frames, then walking speed.
    std::vector<float> speeds;
    for (int i = 0; i < 10; ++i) {
        Tick(kFrame);
        speeds.push_back(m.agent->speed());
    }
    ASSERT_TRUE(m.isActive);
    const std::vector<float> want{0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, kWalk, kWalk};
    EXPECT_EQ(speeds, want);
    EXPECT_EQ(m.currState, States::chasing);
    EXPECT_FALSE(Killed());

    // It closes in and strikes: the flicker and the kill start on the same frame.
    ASSERT_TRUE(TickUntil([&] { return m.currState != States::chasing; }, 200, kFrame));
    EXPECT_EQ(m.currState, States::idle);
    EXPECT_TRUE(Killed());
    EXPECT_FALSE(flash->isPowered());
    EXPECT_FALSE(m.isActive);
    EXPECT_TRUE(m.agent->isStopped());
    EXPECT_FLOAT_EQ(m.screamBehavior->source->spatialBlend(), 0);
    EXPECT_TRUE(m.lookTarget->active);

    // The flicker ends and the light comes back with the close-quarters profile.
    ASSERT_TRUE(TickUntil([&] { return flash->isPowered(); }, 100));
    EXPECT_FLOAT_EQ(flash->currProfile().intensity, closeLight.intensity);
    EXPECT_FLOAT_EQ(flash->currProfile().range, closeLight.range);
    EXPECT_EQ(ErrorsWith("Crawler"), 0);
}

TEST_F(CrawlerTest, BehindAWallItIsSlowYetFarFromStriking) {
    Floor(10);  // the wall along x = 0 is open only beyond z = 10
    auto& player = MakePlayer({1.5f, 0, 0});
    CrawlingMonsterBehavior& m = MakeCrawler({-1.5f, 0, 0}, [](CrawlingMonsterBehavior& mm) {
        mm.killDist = 5;
        mm.slowChaseTime = game::Timer(100);
    });
    Ticks(3);
    ASSERT_GT(m.agent->remainingDistance(), 20);
    EXPECT_FLOAT_EQ(m.agent->speed(), kSlow);  // 3 m away in a straight line
    Ticks(20);
    EXPECT_EQ(m.currState, States::chasing);
    EXPECT_FALSE(Killed());
    EXPECT_TRUE(m.isActive);
    // Round the wall's end it is far behind and races.
    ASSERT_TRUE(TickUntil([&] { return Distance(m.transform().position(), player.transform().position()) > 10; }, 500));
    Tick();
    EXPECT_FLOAT_EQ(m.agent->speed(), kCatchUp);
}

TEST_F(CrawlerTest, APlacedActiveCrawlerWaitsForItsFirstPathBeforeItCanStrike) {
    Floor();
    MakePlayer({8, 0, 0});
    CrawlingMonsterBehavior& m = MakeCrawler({-8, 0, 0}, [](CrawlingMonsterBehavior& mm) { mm.isActive = true; });
    Tick();
    EXPECT_FALSE(m.agent->hasPath());  // nothing to measure closeness by yet
    EXPECT_EQ(m.currState, States::chasing);
    EXPECT_FALSE(Killed());
    // Its first destination is the first path refresh.
    ASSERT_TRUE(TickUntil([&] { return m.agent->hasPath(); }, 20));
    EXPECT_NEAR(m.agent->destination().x, 8, 0.3f);
    EXPECT_EQ(m.currState, States::chasing);
    ASSERT_TRUE(TickUntil([&] { return Killed(); }, 1000));
    EXPECT_EQ(m.currState, States::idle);
}

TEST_F(CrawlerTest, ReactivatedAfterAStrikeItStandsAndFacesThePlayerExactly) {
    Floor();
    auto& player = MakePlayer({3, 0, 0});
    CrawlingMonsterBehavior& m = MakeCrawler({-3, 0, 0}, [](CrawlingMonsterBehavior& mm) { mm.killDist = 8; });
    Tick();
    Tick();
    ASSERT_EQ(m.currState, States::idle);
    ASSERT_TRUE(Killed());

    // Inactive, it leaves its facing alone.
    const Quaternion before = m.transform().rotation();
    player.transform().position({-3, 2, 4});
    Ticks(3);
    EXPECT_EQ(m.transform().rotation(), before);

    m.SetMonsterActive();
    Ticks(3);
    EXPECT_FLOAT_EQ(m.agent->speed(), 0);
    EXPECT_EQ(m.currState, States::idle);
    const Vector3 want = glm::normalize(player.transform().position() - m.transform().position());
    const Vector3 forward = m.transform().forward();
    EXPECT_NEAR(forward.x, want.x, 1e-4f);
    EXPECT_NEAR(forward.y, want.y, 1e-4f);  // the vertical component too
    EXPECT_NEAR(forward.z, want.z, 1e-4f);
    EXPECT_NE(want.y, 0);
}

TEST_F(CrawlerTest, MissingAgentAndTargetAreReportedOnceAndNothingBreaks) {
    Floor();
    CrawlingMonsterBehavior& m = MakeCrawler({-3, 0, 0}, [](CrawlingMonsterBehavior& mm) { mm.isActive = true; });
    Ticks(5);  // no player in the scene
    EXPECT_EQ(ErrorsWith("CrawlingMonsterBehavior on 'Crawler': no target is set"), 1);
    EXPECT_EQ(m.currState, States::chasing);

    auto& other = MakeCrawler(
        {3, 0, 0}, [](CrawlingMonsterBehavior& mm) { mm.isActive = true; }, "NoAgent");
    other.agent = {};
    MakePlayer({3, 0, 5});
    Ticks(5);
    EXPECT_EQ(ErrorsWith("CrawlingMonsterBehavior on 'NoAgent': no agent is set, so it does not move"), 1);
    EXPECT_EQ(other.currState, States::chasing);
}

// --- Restart volumes ---

class RestartTest : public CrawlerTest {
protected:
    game::CrawlEnemyRestartTrigger* Volume(Vector3 at, Vector3 size) {
        auto& obj = Make("Restart");
        obj.transform().position(at);
        auto* box = obj.AddComponent<BoxCollider>();
        box->size(size);
        box->isTrigger(true);
        return obj.AddComponent<game::CrawlEnemyRestartTrigger>();
    }
};

TEST_F(RestartTest, PassingARestartVolumeGivesTheCrawlerAFreshWindow) {
    Floor();
    MakePlayer({15, 0, 0});
    CrawlingMonsterBehavior& m = MakeCrawler({-15, 0, 0});
    m.slowChaseTime.CurrentDuration(0.2f);
    Volume({0, 1, 0}, {1, 2, 40});
    ASSERT_TRUE(TickUntil([&] { return m.transform().position().x > 1; }, 1000));
    EXPECT_FLOAT_EQ(m.slowChaseTime.CurrentDuration(), 0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RestartTest, OnlyACrawlerOnTheCollidersOwnObjectCounts) {
    Floor();
    MakePlayer({15, 0, 0});
    CrawlingMonsterBehavior& m = MakeCrawler({-15, 0, 0});
    m.enabled(false);
    Tick();
    auto* volume = Volume({0, 1, 0}, {1, 2, 1});

    m.slowChaseTime.CurrentDuration(0.2f);
    // A collider on a child of the crawler, and one on an object with no crawler at all.
    auto& limb = Make("Limb", &m.transform());
    auto* limbCollider = limb.AddComponent<engine::SphereCollider>();
    auto& crate = Make("Crate");
    auto* crateCollider = crate.AddComponent<BoxCollider>();
    volume->OnTriggerEnter(*limbCollider);
    volume->OnTriggerEnter(*crateCollider);
    EXPECT_FLOAT_EQ(m.slowChaseTime.CurrentDuration(), 0.2f);

    volume->OnTriggerEnter(*m.GetComponent<engine::CapsuleCollider>());
    EXPECT_FLOAT_EQ(m.slowChaseTime.CurrentDuration(), 0);

    // Scenes and animation events can refill the window by name too.
    m.slowChaseTime.CurrentDuration(0.2f);
    EXPECT_EQ(Messages::Send(m.gameObject(), "RestartKillTimer"), 1);
    EXPECT_FLOAT_EQ(m.slowChaseTime.CurrentDuration(), 0);
    EXPECT_EQ(Errors(), 0);
}

// A pack with the crowd settings the game runs: every crawler comes up to the
// player, and no two ever walk through each other on the way.
TEST_F(CrawlerTest, APackReachesThePlayerWithoutPassingThroughEachOther) {
    Floor();
    MakePlayer({0, 0, 0});
    std::vector<CrawlingMonsterBehavior*> pack;
    for (int i = 0; i < 16; ++i) {
        // Two rings, the inner ones in the way of the outer ones.
        const float angle = 0.3927f * static_cast<float>(i);
        const float r = i % 2 == 0 ? 8.0f : 14.0f;
        pack.push_back(&MakeCrawler({r * std::cos(angle), 0, r * std::sin(angle)}, [](CrawlingMonsterBehavior& m) {
            m.killDist = 0;  // never strikes: they all keep coming
            m.slowingDistance = 0;
            m.maxDistance = 100;
            m.catchUpSpeed = kWalk;
        }));
    }
    const float radius = pack.front()->agent->radius();
    float closest = 100;
    for (int frame = 0; frame < 400; ++frame) {
        Tick();
        for (std::size_t a = 0; a < pack.size(); ++a)
            for (std::size_t b = a + 1; b < pack.size(); ++b) {
                const Vector3 d = pack[a]->transform().position() - pack[b]->transform().position();
                closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
            }
    }
    // Pressed together they may give a little, never pass through.
    EXPECT_GT(closest, 1.2f * radius);
    for (auto* m : pack) {
        const Vector3 at = m->transform().position();
        EXPECT_LT(std::sqrt(at.x * at.x + at.z * at.z), 3.5f) << m->name() << " stayed back";
    }
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
