#include "EngineTest.h"
#include "engine/host/Host.h"

using namespace engine;

namespace {

class Receiver : public Behaviour {
    ENGINE_TYPE(Receiver)
public:
    std::string got;
    void RewardCallBack(std::string v) { got = "reward:" + v; }
    void Internal(std::string v) { got = "internal:" + v; }
};

ENGINE_MESSAGES(Receiver) {
    m.HostOp("RewardCallBack", &Receiver::RewardCallBack);
    m.Op("Internal", &Receiver::Internal);
}

using HostTest = testing_support::EngineTest;

TEST_F(HostTest, TheDesktopServesNothing) {
    EXPECT_THROW(Host::Call("ShowAD_Start"), HostCallError);
    EXPECT_THROW(Host::Call("ShowVideo", "a", "b", "c"), HostCallError);
}

TEST_F(HostTest, RecordingHostKeepsEveryCallInOrderAndAnswersByMessage) {
    auto host = std::make_shared<RecordingHost>();
    Host::Use(host);
    auto* r = Make("Quorl_RewardManager").AddComponent<Receiver>();
    Host::Call("ShowAD_Pause");
    Host::Call("ShowVideo", "Quorl_RewardManager", "RewardCallBack", "1");
    EXPECT_EQ(host->methods(), (std::vector<std::string>{"ShowAD_Pause", "ShowVideo"}));
    EXPECT_TRUE(host->AnswerLast("ShowVideo", "ok"));
    EXPECT_TRUE(r->got.empty());  // answers arrive at the start of the next frame
    Tick();
    EXPECT_EQ(r->got, "reward:ok");
}

TEST_F(HostTest, AnswersReachOnlyDeclaredHostCallbacksOfExistingObjects) {
    auto* r = Make("target").AddComponent<Receiver>();
    Host::SendMessage("target", "Internal", "x");  // declared, but not for the host
    Host::SendMessage("target", "Destroy", "x");
    Host::SendMessage("nobody", "RewardCallBack", "x");
    Tick();
    EXPECT_TRUE(r->got.empty());
    EXPECT_TRUE(log().Contains("Host message 'Internal' for 'target' dropped: no such host callback", LogType::Warning));
    EXPECT_TRUE(log().Contains("Host message for 'nobody' dropped", LogType::Warning));
}

}  // namespace
