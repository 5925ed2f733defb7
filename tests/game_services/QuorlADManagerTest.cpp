/*
 * Tests static senders that pass ad requests to the host and log an info line when the host cannot
 * serve them. ShowOV sends a pair of requests, either at once or, given a key, after a number of
 * calls counted in Settings. The manager component is needed only to load the button lists, so
 * most tests call the senders without one. Later tests cover duplicate managers, the lists
 * themselves and a count that outlives a restart.
 */
#include "game/services/ADList.h"
#include "game/services/QuorlADManager.h"
#include "game/services/ShowADManager.h"

#include "ServicesFixture.h"

using namespace engine;
using game::QuorlADManager;

namespace {

using Args = std::vector<std::string>;

class QuorlADManagerTest : public services_test::ServicesTest {};

TEST_F(QuorlADManagerTest, GenericSendersPassTheirArgumentsInOrderAndLogTheirLineWhenTheHostCannotServe) {
    struct Case {
        std::function<void()> send;
        Args args;
        const char* failureLine;
    };
    // The failure line shows the parameter names and not the values: "obj" and "fn" sent to M2 are
    // logged as GameObjectName and Method. It is compared word for word.
    const std::vector<Case> cases = {
        {[] { QuorlADManager::ShowAD("M0"); }, {}, "接口：M0()没有实现"},
        {[] { QuorlADManager::ShowAD("M1", "obj"); }, {"obj"}, "接口：M1(String GameObjectName)没有实现"},
        {[] { QuorlADManager::ShowAD("M2", "obj", "fn"); },
         {"obj", "fn"},
         "接口：M2(String GameObjectName,String Method)没有实现"},
        {[] { QuorlADManager::ShowAD("M3", "obj", "fn", "v"); },
         {"obj", "fn", "v"},
         "接口：M3(String GameObjectName,String Method,String CallbackValue)没有实现"},
    };
    for (const Case& c : cases) {
        host->Clear();
        // The previous case left the host failing, so it has to be mended before the served call
        // is tried.
        host->failCalls = false;
        c.send();
        ASSERT_EQ(host->calls().size(), 1u) << c.failureLine;
        EXPECT_EQ(host->calls()[0].args, c.args) << c.failureLine;
        EXPECT_TRUE(log().lines().empty()) << c.failureLine;  // a served call logs nothing

        host->failCalls = true;
        c.send();
        ASSERT_EQ(log().lines().size(), 1u) << c.failureLine;
        EXPECT_EQ(log().lines()[0].text, c.failureLine);
        EXPECT_EQ(log().lines()[0].type, LogType::Info);
        // Emptied so that the next case can again expect no lines after its served call.
        log().Clear();
    }
}

TEST_F(QuorlADManagerTest, NamedSendersAskForTheirPlacementWithNoArguments) {
    // Method names are written out because they need not match the sender: ShowTestTable asks for
    // ShowTestChaPing.
    const std::vector<std::pair<void (*)(), std::string>> cases = {
        {&QuorlADManager::ShowTestNative, "ShowTestNative"},
        {&QuorlADManager::ShowTestTable, "ShowTestChaPing"},
        {&QuorlADManager::ShowADOnPlay, "ShowADOnPlay"},
        {&QuorlADManager::ShowADOnAnyWhere, "ShowADOnAnyWhere"},
        {&QuorlADManager::ShowADOnFinish, "ShowADOnFinish"},
        {&QuorlADManager::ShowOPPO, "ShowOPPO"},
        {&QuorlADManager::ShowVIVO, "ShowVIVO"},
        {&QuorlADManager::ShowADOnStart, "ShowADOnStart"},
        {&QuorlADManager::ShowADOnSetting, "ShowADOnSetting"},
        {&QuorlADManager::ShowADOnPause, "ShowADOnPause"},
        {&QuorlADManager::ShowADOnBack, "ShowADOnBack"},
        {&QuorlADManager::OrrinExit, "OrrinExit"},
        {&QuorlADManager::Show233, "Show233"},
        {&QuorlADManager::ShowSanXing, "ShowSanXing"},
    };
    for (const auto& [send, method] : cases) {
        host->Clear();
        send();
        ASSERT_EQ(host->calls().size(), 1u) << method;
        EXPECT_EQ(host->calls()[0].method, method);
        EXPECT_TRUE(host->calls()[0].args.empty()) << method;
    }
    host->Clear();
    // Without a key there is no counting: both requests go out at once and in this order.
    QuorlADManager::ShowOV();
    EXPECT_EQ(host->methods(), (Args{"ShowOPPO", "ShowVIVO"}));
    host->Clear();
    QuorlADManager::ShowVideoAD("obj", "fn", "v");
    ASSERT_EQ(host->calls().size(), 1u);
    EXPECT_EQ(host->calls()[0].method, "ShowVideo");
    EXPECT_EQ(host->calls()[0].args, (Args{"obj", "fn", "v"}));
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(QuorlADManagerTest, OffThePhoneEachSenderLogsItsLineAndReturns) {
    Host::Use(std::make_shared<DesktopHost>());
    // Four lines are due: one from each of the first two calls and two from ShowOV, which goes on
    // to its second request although the first could not be served.
    QuorlADManager::ShowOPPO();
    QuorlADManager::ShowTestTable();
    QuorlADManager::ShowOV();
    EXPECT_EQ(Infos(), (Args{"接口：ShowOPPO()没有实现", "接口：ShowTestChaPing()没有实现", "接口：ShowOPPO()没有实现",
                             "接口：ShowVIVO()没有实现"}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(QuorlADManagerTest, CountedPairComesOnceTheCountPassesClickNumAndStartsAgain) {
    // One call of ShowOV: the limit passed in, the count stored afterwards and whether the pair
    // was sent. With limit 2 the count goes 1, 2, and the third call would make it 3, which is
    // above 2, so the pair is sent and 0 is stored. With 0 or -1 the first call already passes the
    // limit.
    struct Step {
        int clickNum;
        int storedAfter;
        bool pair;
    };
    // clickNum 2: the 3rd, 6th ... call; clickNum 0: every call, leaving 0 stored.
    const std::vector<std::pair<std::string, std::vector<Step>>> runs = {
        {"keyTwo", {{2, 1, false}, {2, 2, false}, {2, 0, true}, {2, 1, false}, {2, 2, false}, {2, 0, true}}},
        {"keyZero", {{0, 0, true}, {0, 0, true}, {0, 0, true}}},
        {"keyNeg", {{-1, 0, true}, {-1, 0, true}}},
    };
    // Each run has a key of its own, so its count starts from nothing and is not mixed with the
    // others.
    for (const auto& [key, steps] : runs) {
        int call = 0;
        for (const Step& s : steps) {
            host->Clear();
            QuorlADManager::ShowOV(key, s.clickNum);
            ++call;
            // The fallback of -99 tells a key that was not written from a stored 0, which matters
            // where every call leaves 0.
            EXPECT_EQ(Settings::GetInt(key, -99), s.storedAfter) << key << " call " << call;
            EXPECT_EQ(host->methods(), (s.pair ? Args{"ShowOPPO", "ShowVIVO"} : Args{})) << key << " call " << call;
        }
    }
}

TEST_F(QuorlADManagerTest, CountedPairStartsFromTheStoredCount) {
    Settings::SetInt("ov", 5);  // above clickNum already, say after a change of clickNum
    QuorlADManager::ShowOV("ov", 2);
    EXPECT_EQ(host->methods(), (Args{"ShowOPPO", "ShowVIVO"}));
    // The count goes back to 0 and is not merely lowered by the limit, which would leave 3.
    EXPECT_EQ(Settings::GetInt("ov"), 0);
}

TEST_F(QuorlADManagerTest, FirstManagerStaysAndLoadsTheButtonListsALaterOneRemovesItsObject) {
    auto lists = std::make_shared<game::ADList>();
    // Registered before the manager is added, because the lists are expected as soon as
    // AddComponent returns.
    Resources::Register("btnManager", lists);
    EXPECT_EQ(QuorlADManager::_instance(), nullptr);
    EXPECT_EQ(QuorlADManager::_ADList(), nullptr);

    auto& first = Make("Quorl_ADManager");
    auto* manager = first.AddComponent<QuorlADManager>();
    EXPECT_EQ(QuorlADManager::_instance(), manager);
    EXPECT_EQ(QuorlADManager::_ADList(), lists);

    auto& copy = Make("Quorl_ADManager");
    copy.AddComponent<QuorlADManager>();
    // The two duplicates end differently: the one on another object takes that object with it,
    // while this one may remove just itself, or the first manager would be lost too.
    auto* sameObject = first.AddComponent<QuorlADManager>();  // a second component on the first one's object
    Ref<SceneObject> copyRef(copy);
    Ref<QuorlADManager> sameRef(sameObject);
    Tick();
    EXPECT_FALSE(copyRef);
    EXPECT_FALSE(sameRef);
    EXPECT_EQ(QuorlADManager::_instance(), manager);  // and its object lives on
    EXPECT_EQ(Errors(), 0);
}

TEST_F(QuorlADManagerTest, MissingButtonListsAreALoggedErrorAndTheSendersStillWork) {
    Make("Quorl_ADManager").AddComponent<QuorlADManager>();
    EXPECT_EQ(QuorlADManager::_ADList(), nullptr);
    EXPECT_TRUE(log().Contains("btnManager", LogType::Error));
    // The senders are static and do not read the lists, so a failed load does not stop them.
    QuorlADManager::ShowOPPO();
    EXPECT_EQ(host->methods(), Args{"ShowOPPO"});
}

TEST_F(QuorlADManagerTest, PreparationLogsReadyAndAddsTheButtonRegistry) {
    Resources::Register("btnManager", std::make_shared<game::ADList>());
    auto& manager = Make("Quorl_ADManager");
    manager.AddComponent<QuorlADManager>()->Reset();
    // Must hold before front() is read, which is undefined on an empty list. Further lines may
    // follow the first.
    ASSERT_FALSE(Infos().empty());
    EXPECT_EQ(Infos().front(), "广告管理器已就绪");
    EXPECT_NE(manager.GetComponent<game::ShowADManager>(), nullptr);
}

TEST_F(QuorlADManagerTest, ButtonListsStartAsNineEmptyListsNamedAfterTheirKind) {
    game::ADList lists;
    // Casting the index works only while the kinds are numbered from 0 to kADTypeCount - 1 without
    // gaps.
    for (int i = 0; i < game::kADTypeCount; ++i) {
        const auto type = static_cast<game::ADType>(i);
        EXPECT_EQ(lists.List(type).adType(), type);
        EXPECT_EQ(lists.List(type).name, game::ADTypeName(type));
        EXPECT_TRUE(lists.List(type).按钮列表.empty());
    }
    EXPECT_EQ(lists.List(game::ADType::游戏操作的按钮).name, "游戏操作的按钮");
    EXPECT_TRUE(lists.打印按钮名字);
    // A reference into lists, so the changes below act on the stored list: a, b, a becomes b, a
    // after one removal, and "a" is still contained.
    game::BtnList& l = lists.List(game::ADType::OPPO广告的按钮);
    l.Add("a");
    l.Add("b");
    l.Add("a");
    EXPECT_TRUE(l.Remove("a"));  // the first occurrence only
    EXPECT_EQ(l.按钮列表, (Args{"b", "a"}));
    EXPECT_FALSE(l.Remove("c"));
    EXPECT_TRUE(l.Contains("a"));
    EXPECT_FALSE(l.Contains("c"));
}

class QuorlADManagerRestartTest : public services_test::RestartTest {};

TEST_F(QuorlADManagerRestartTest, TheCountSurvivesARestart) {
    Run();
    // Two calls with limit 2 store 1 and then 2 without sending the pair, so this run needs no
    // recording host.
    QuorlADManager::ShowOV("ov", 2);
    QuorlADManager::ShowOV("ov", 2);
    auto host = std::make_shared<RecordingHost>();
    Run();
    // Put in use after the second Run, so it records just the third call, which passes the limit
    // only if the stored 2 survived.
    Host::Use(host);
    EXPECT_EQ(Settings::GetInt("ov"), 2);
    QuorlADManager::ShowOV("ov", 2);
    EXPECT_EQ(host->methods(), (Args{"ShowOPPO", "ShowVIVO"}));
}

}  // namespace
