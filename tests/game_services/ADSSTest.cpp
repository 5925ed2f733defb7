/*
 * Checks that each placement method of the ad component turns into one host call of the same name
 * without arguments, and that a failed call passes silently. A recording host put in place by
 * SetUp keeps the calls for the tests to compare. The rest covers lookup by name, callbacks that
 * stay unused, and which component Instance returns when there are two.
 */
#include "engine/host/Host.h"
#include "game/core/CreateMonoGO.h"
#include "game/services/ADSS.h"

#include "EngineTest.h"

using namespace engine;
using game::ADSS;

namespace {

using Placement = void (ADSS::*)();
// The name is both what the host must be asked for and what Messages looks up, so it has to equal
// the method's own name.
struct Case {
    Placement op;
    const char* method;
};
// The tests loop over this table and take their expected count from its size, so a new placement
// needs just one more row.
const std::vector<Case> kPlacements = {
    {&ADSS::ShowAD_Start, "ShowAD_Start"},
    {&ADSS::ShowAD_Pause, "ShowAD_Pause"},
    {&ADSS::ShowAD_Continue, "ShowAD_Continue"},
    {&ADSS::ShowAD_Settings, "ShowAD_Settings"},
    {&ADSS::ShowAD_ItemInfo, "ShowAD_ItemInfo"},
    {&ADSS::ShowAD_Win, "ShowAD_Win"},
    {&ADSS::ShowAD_Lose, "ShowAD_Lose"},
    {&ADSS::GameExit, "GameExit"},
    {&ADSS::ShowAD_DailyReward, "ShowAD_DailyReward"},
};

class ADSSTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = std::make_shared<RecordingHost>();
        Host::Use(host);
    }
    std::shared_ptr<RecordingHost> host;
};

TEST_F(ADSSTest, EachPlacementAsksTheHostForTheMethodOfItsNameWithNoArguments) {
    ADSS* ads = game::CreateMonoGO::Create<ADSS>();
    ASSERT_EQ(ADSS::Instance(), ads);
    EXPECT_EQ(ads->gameObject().name(), "ADSS");
    for (const Case& c : kPlacements) {
        // Forgets the previous placement's call, so that calls()[0] belongs to this one.
        host->Clear();
        (ads->*c.op)();
        ASSERT_EQ(host->calls().size(), 1u) << c.method;
        EXPECT_EQ(host->calls()[0].method, c.method);
        EXPECT_TRUE(host->calls()[0].args.empty()) << c.method;
    }
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(ADSSTest, PlacementsAreReachableByNameButNotByTheHost) {
    ADSS* ads = game::CreateMonoGO::Create<ADSS>();
    for (const Case& c : kPlacements) {
        EXPECT_TRUE(Messages::Has(*ads, c.method)) << c.method;
        // The same lookup with Host access must fail: game code may call a placement by name, the
        // host may not.
        EXPECT_FALSE(Messages::Has(*ads, c.method, MessageAccess::Host)) << c.method;
    }
    EXPECT_EQ(Messages::Send(ads->gameObject(), "ShowAD_Pause"), 1);
    EXPECT_EQ(host->methods(), std::vector<std::string>{"ShowAD_Pause"});
}

TEST_F(ADSSTest, FailedHostCallsAreDroppedWithoutALogLine) {
    ADSS* ads = game::CreateMonoGO::Create<ADSS>();
    for (bool desktop : {false, true}) {
        // The failing host has to come first: once the desktop host replaces it, the recorder gets
        // no more calls.
        if (desktop) Host::Use(std::make_shared<DesktopHost>());  // off the phone: nothing serves the call
        else host->failCalls = true;                              // a host without these methods
        for (const Case& c : kPlacements) (ads->*c.op)();
        ads->ShowAD("NoSuchPlacement");
        Tick();
        EXPECT_TRUE(log().lines().empty()) << (desktop ? "desktop" : "failing host");
    }
    // Nine placements and the unknown name make 10 calls, all from the first pass.
    EXPECT_EQ(host->calls().size(), kPlacements.size() + 1);  // the failing host saw each attempt
}

TEST_F(ADSSTest, DailyRewardDoesNotRunItsCallbackAndEditorCallBackRunsNothing) {
    ADSS* ads = game::CreateMonoGO::Create<ADSS>();
    bool ran = false;
    ads->EditorCallBack([&] { ran = true; });
    ads->ShowAD_DailyReward();
    ads->DebugName("anything");
    Tick();
    EXPECT_FALSE(ran);
    EXPECT_EQ(host->methods(), std::vector<std::string>{"ShowAD_DailyReward"});
}

TEST_F(ADSSTest, ALaterComponentTakesOverInstanceAndBothBehaveAlike) {
    ADSS* first = game::CreateMonoGO::Create<ADSS>();
    EXPECT_EQ(game::CreateMonoGO::Create<ADSS>(), first);  // the factory makes only one
    ADSS* second = Make("OtherADSS").AddComponent<ADSS>();
    EXPECT_EQ(ADSS::Instance(), second);
    // The older component still sends its own request although Instance now gives the second, so
    // the two pauses come from different components.
    first->ShowAD_Pause();
    second->ShowAD_Pause();
    ADSS::Instance()->ShowAD_Continue();
    EXPECT_EQ(host->methods(), (std::vector<std::string>{"ShowAD_Pause", "ShowAD_Pause", "ShowAD_Continue"}));
    DestroyImmediate(second->gameObject());
    EXPECT_EQ(ADSS::Instance(), nullptr);  // reads empty once its object is gone; the older one is not brought back
}

// The instance is shared by the whole process, so one left behind by an earlier test would show up
// here.
TEST_F(ADSSTest, InstanceStartsEmptyInEveryRun) { EXPECT_EQ(ADSS::Instance(), nullptr); }

}  // namespace
