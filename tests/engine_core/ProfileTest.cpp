/*
 * Checks the frame profiler that the runtime owns, by ticking a known number of frames and reading
 * the numbers back. It has to be enabled before the ticks, since it records nothing until then.
 * Results come back both as rows and as a printed table, and the tests look at both. A component
 * with a deliberately slow Update gives one phase something to measure.
 */
#include <string>

#include "engine/core/Profile.h"

#include "EngineTest.h"

using namespace engine;

namespace {

class ProfileTest : public testing_support::EngineTest {};

class Busy : public Behaviour {
    ENGINE_TYPE(Busy)
public:
    void Update() override {
        // The volatile keeps the compiler from dropping the loop, so Update takes measurable time.
        volatile double x = 0;
        for (int i = 0; i < 20000; ++i) x = x + i * 0.5;
    }
};

TEST_F(ProfileTest, OffByDefaultAndThenRecordsNothing) {
    Ticks(5);
    EXPECT_FALSE(runtime().profiler().enabled());
    EXPECT_EQ(runtime().profiler().frames(), 0);
}

TEST_F(ProfileTest, TheTableListsEveryPhaseInFrameOrderAndTheSharesMakeTheFrame) {
    Make("Busy").AddComponent<Busy>();
    runtime().profiler().Enable(true);
    Ticks(30);
    const ProfileSink& sink = runtime().profiler();
    ASSERT_EQ(sink.frames(), 30);

    const auto rows = sink.PhaseRows();
    // One row per phase plus a last one for the whole frame; the assert ends the test before the
    // loop could index past a short list.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kProfilePhaseCount) + 1);
    double shares = 0;
    for (int p = 0; p < kProfilePhaseCount; ++p) {
        EXPECT_EQ(rows[p].name, ProfilePhaseName(static_cast<ProfilePhase>(p)));
        EXPECT_GE(rows[p].share, 0);
        EXPECT_LE(rows[p].worstMs, rows.back().worstMs)
            << rows[p].name << ": no phase outlasts the frame it is part of";
        shares += rows[p].share;
    }
    EXPECT_NEAR(shares, 100.0, 1e-6);
    EXPECT_EQ(rows.back().name, "frame");
    EXPECT_GT(rows.back().medianMs, 0);
    EXPECT_GT(rows[static_cast<int>(ProfilePhase::Update)].share, 0) << "the busy Update is seen";

    const std::string table = sink.Table();
    EXPECT_NE(table.find("profile: 30 frames"), std::string::npos) << table;
    for (int p = 0; p < kProfilePhaseCount; ++p)
        EXPECT_NE(table.find(std::string(ProfilePhaseName(static_cast<ProfilePhase>(p)))), std::string::npos) << table;
    EXPECT_NE(table.find("frame"), std::string::npos);
}

TEST_F(ProfileTest, FineZonesCountTheirCallsWhereCompiledIn) {
    runtime().profiler().Enable(true);
    { ENGINE_PROFILE_ZONE("test zone"); }
    Tick();
    { ENGINE_PROFILE_ZONE("test zone"); }
    { ENGINE_PROFILE_ZONE("test zone"); }
    Tick();
    const auto zones = runtime().profiler().ZoneRows();
    const std::string table = runtime().profiler().Table();
    // A plain if, so both branches must compile in either build. The zone is entered once before
    // the first Tick and twice before the second: 1 + 2 = 3 calls in one row.
    if (CRAWLSPACE_PROFILE) {
        ASSERT_EQ(zones.size(), 1u);
        EXPECT_EQ(zones[0].name, "test zone");
        EXPECT_EQ(zones[0].calls, 3);
        EXPECT_NE(table.find("test zone"), std::string::npos) << table;
    } else {
        EXPECT_TRUE(zones.empty());
        EXPECT_NE(table.find("compiled out"), std::string::npos) << table;
    }
}

}  // namespace
