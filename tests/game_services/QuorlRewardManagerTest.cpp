/*
 * Follows a rewarded-video request from QuorlADManager::ShowVideo to the one run of the action
 * passed with it. The request stores the action in a static slot and calls the host, which answers
 * with a message addressed by object and method name. That message takes effect on the next frame,
 * so checks of what ran come after a tick. The tests also read rewardAction() to see whether the
 * slot is empty, because an action that ran and one that is still stored are separate facts.
 */
#include "game/services/QuorlADManager.h"
#include "game/services/QuorlRewardManager.h"
#include "game/services/Quorl_KuoZhan.h"

#include "ServicesFixture.h"

using namespace engine;
using game::QuorlADManager;
using game::QuorlRewardManager;

namespace {

using Args = std::vector<std::string>;

class QuorlRewardManagerTest : public services_test::ServicesTest {
protected:
    /// The host reports the reward for the last video request; delivered next frame.
    void Reward() {
        // A failed ASSERT leaves only this helper, not the calling test, so without a recorded
        // request the tick is skipped and the test's own checks go on.
        ASSERT_TRUE(host->AnswerLast("ShowVideo", "anything"));
        Tick();
    }
};

TEST_F(QuorlRewardManagerTest, FirstRequestMakesTheManagerAndTheHostsCallbackRunsTheActionOnce) {
    int runs = 0;
    QuorlADManager::ShowVideo([&] { ++runs; });

    QuorlRewardManager* manager = QuorlRewardManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "Quorl_RewardManager");
    EXPECT_EQ(manager->gameObject().sceneName(), SceneManager::persistentScene().name());
    EXPECT_EQ(Infos(), Args{"激励管理器已就绪"});
    ASSERT_EQ(host->calls().size(), 1u);
    EXPECT_EQ(host->calls()[0].method, "ShowVideo");
    // The host finds its way back by these two strings alone, so the object's name and the
    // method's registered name have to match them exactly.
    EXPECT_EQ(host->calls()[0].args, (Args{"Quorl_RewardManager", "RewardCallBack", ""}));
    EXPECT_TRUE(QuorlRewardManager::rewardAction());

    Tick();
    EXPECT_EQ(runs, 0);  // nothing runs until the host answers
    Reward();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(QuorlRewardManager::rewardAction());
    // AnswerLast answers the same recorded request a second time, which would run the action again
    // if the slot were not emptied.
    Reward();  // the same callback again
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(QuorlRewardManagerTest, ASecondRequestBeforeTheCallbackReplacesTheFirst) {
    std::vector<int> ran;
    QuorlADManager::ShowVideo([&] { ran.push_back(1); });
    QuorlRewardManager* manager = QuorlRewardManager::instance();
    QuorlADManager::ShowVideo([&] { ran.push_back(2); });
    EXPECT_EQ(QuorlRewardManager::instance(), manager);  // one manager only
    EXPECT_EQ(host->Count("ShowVideo"), 2);
    Reward();
    // A second answer shows that the first action was dropped, not queued: a queue would give 1
    // and then 2.
    Reward();
    EXPECT_EQ(ran, std::vector<int>{2});
}

TEST_F(QuorlRewardManagerTest, ACallbackWithNothingPendingDoesNothing) {
    Make("Quorl_RewardManager").AddComponent<QuorlRewardManager>();
    Host::SendMessage("Quorl_RewardManager", "RewardCallBack", "");
    Tick();
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(log().Count(LogType::Warning), 0);  // it reached the declared host callback
}

TEST_F(QuorlRewardManagerTest, AnActionThatAsksForAnotherVideoKeepsThatRequestPending) {
    int first = 0, second = 0;
    QuorlADManager::ShowVideo([&] {
        ++first;
        // This runs while the outer action is still being called. The slot therefore has to be
        // emptied before the call, since emptying it afterwards would wipe out the inner request.
        QuorlADManager::ShowVideo([&] { ++second; });
    });
    Reward();
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(QuorlRewardManager::rewardAction());
    Reward();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(QuorlRewardManagerTest, AnOwnedActionIsSkippedOnceItsOwnerIsGone) {
    // The pass with a living owner is the control: the same steps run the action, so its silence
    // in the other pass comes from the owner's destruction.
    for (bool destroyOwner : {false, true}) {
        auto& owner = Make("Shop");
        bool ran = false;
        QuorlADManager::ShowVideo(owner, [&] { ran = true; });
        if (destroyOwner) DestroyImmediate(owner);
        Reward();
        EXPECT_EQ(ran, !destroyOwner);
        EXPECT_FALSE(QuorlRewardManager::rewardAction());
    }
}

TEST_F(QuorlRewardManagerTest, AFaultyActionIsLoggedAndForgotten) {
    // The exception has to be caught before it leaves the frame, or Tick() would throw into the
    // test, and the slot must end up empty even though the action did not finish.
    QuorlADManager::ShowVideo([] { throw std::runtime_error("shop closed"); });
    Reward();
    EXPECT_TRUE(log().Contains("shop closed", LogType::Error));
    EXPECT_FALSE(QuorlRewardManager::rewardAction());
}

TEST_F(QuorlRewardManagerTest, OffThePhoneTheRequestLogsTheSendersLineAndNothingRuns) {
    Host::Use(std::make_shared<DesktopHost>());
    bool ran = false;
    QuorlADManager::ShowVideo([&] { ran = true; });
    Ticks(3);
    EXPECT_FALSE(ran);
    EXPECT_EQ(Infos(), (Args{"激励管理器已就绪",
                             "接口：ShowVideo(String GameObjectName,String Method,String CallbackValue)没有实现"}));
}

TEST_F(QuorlRewardManagerTest, ASceneManagerIsUsedAsItIsAndALaterOneRemovesItsObject) {
    auto& placed = Make("RewardsHere");
    auto* manager = placed.AddComponent<QuorlRewardManager>();
    // The manager registers itself without waiting for a frame, so the copy made below already
    // finds it.
    EXPECT_EQ(QuorlRewardManager::instance(), manager);
    EXPECT_EQ(placed.sceneName(), SceneManager::persistentScene().name());
    auto& copy = Make("Quorl_RewardManager");
    copy.AddComponent<QuorlRewardManager>();
    // The Ref turns false once the object is destroyed, whereas the plain reference would dangle
    // after the tick.
    Ref<SceneObject> copyRef(copy);
    Tick();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(QuorlRewardManager::instance(), manager);

    QuorlADManager::ShowVideo([] {});
    EXPECT_EQ(host->calls().back().args, (Args{"RewardsHere", "RewardCallBack", ""}));  // its own name, as it is
    EXPECT_TRUE(Infos().empty());  // no preparation for a manager that exists
}

TEST_F(QuorlRewardManagerTest, OnlyTheRewardCallbackIsOpenToTheHost) {
    auto* manager = Make("Quorl_RewardManager").AddComponent<QuorlRewardManager>();
    EXPECT_TRUE(Messages::Has(*manager, "RewardCallBack", MessageAccess::Host));
    EXPECT_FALSE(Messages::Has(*manager, "Reset", MessageAccess::Host));
    // Reset is a method of the manager, yet the host may not call it by name, because that would
    // rename and move the object during play.
    Host::SendMessage("Quorl_RewardManager", "Reset", "");
    Tick();
    EXPECT_TRUE(log().Contains("no such host callback", LogType::Warning));
}

TEST_F(QuorlRewardManagerTest, PreparationNamesTheObjectAndPutsItAtTheOrigin) {
    auto& parent = Make("Parent");
    // The parent is moved, turned and scaled so that world and local values differ. Position and
    // rotation are checked in world space, the scale in local space.
    parent.transform().position({3, 4, 5});
    parent.transform().eulerAngles({0, 90, 0});
    parent.transform().localScale({2, 2, 2});
    auto& obj = Make("Whatever", &parent.transform());
    obj.transform().localPosition({1, 1, 1});
    obj.transform().localScale({3, 3, 3});
    auto* manager = obj.AddComponent<QuorlRewardManager>();
    manager->Reset();
    EXPECT_EQ(obj.name(), "Quorl_RewardManager");
    EXPECT_NEAR(glm::length(obj.transform().position()), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 here.
    EXPECT_NEAR(std::abs(obj.transform().rotation().w), 1.0f, 1e-5f);  // no rotation
    EXPECT_EQ(obj.transform().localScale(), Vector3(1));
    EXPECT_EQ(log().Count("激励管理器已就绪", LogType::Info), 1);
}

TEST_F(QuorlRewardManagerTest, StateStartsEmptyInEveryRun) {
    EXPECT_EQ(QuorlRewardManager::instance(), nullptr);
    EXPECT_FALSE(QuorlRewardManager::rewardAction());
}

}  // namespace
