/*
 * Checks the message path between the game and its host. Calls go out through Host::Call, while
 * answers wait in a queue until a Tick hands them to a component's method, found by object name
 * and callback name. Receiver and Collector are the targets, and their message tables decide what
 * the host may reach: HostOp entries are open to it, plain Op entries are not. The tests post
 * answers, tick, and then read what the targets kept and what was logged.
 */
#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/host/Host.h"

#include "EngineTest.h"

using namespace engine;

namespace {

class Receiver : public Behaviour {
    ENGINE_TYPE(Receiver)
public:
    // The prefix tells which of the two methods ran, so a message sent to the wrong one would
    // show.
    std::string got;
    void RewardCallBack(std::string v) { got = "reward:" + v; }
    void Internal(std::string v) { got = "internal:" + v; }
};

ENGINE_MESSAGES(Receiver) {
    m.HostOp("RewardCallBack", &Receiver::RewardCallBack);
    m.Op("Internal", &Receiver::Internal);
}

// Keeps every answer it gets with the thread and frame it arrived on; "throw" makes it fail.
class Collector : public Behaviour {
    ENGINE_TYPE(Collector)
public:
    struct Got {
        std::string value;
        std::thread::id thread;
        int frame = 0;
    };
    std::vector<Got> got;
    void Take(std::string v) {
        if (v == "throw") throw std::runtime_error("callback failed on purpose");
        got.push_back({std::move(v), std::this_thread::get_id(), Time::frameCount()});
    }
};

ENGINE_MESSAGES(Collector) { m.HostOp("Take", &Collector::Take); }

using HostTest = testing_support::EngineTest;

TEST_F(HostTest, TheDesktopServesNothing) {
    // No host has been installed with Host::Use here, and a call then throws whether it carries
    // arguments or not.
    EXPECT_THROW(Host::Call("ShowAD_Start"), HostCallError);
    EXPECT_THROW(Host::Call("ShowVideo", "a", "b", "c"), HostCallError);
}

TEST_F(HostTest, RecordingHostKeepsEveryCallInOrderAndAnswersByMessage) {
    auto host = std::make_shared<RecordingHost>();
    // The test keeps its own shared pointer so that it can read the recorded calls and answer them
    // later.
    Host::Use(host);
    auto* r = Make("Quorl_RewardManager").AddComponent<Receiver>();
    Host::Call("ShowAD_Pause");
    Host::Call("ShowVideo", "Quorl_RewardManager", "RewardCallBack", "1");
    EXPECT_EQ(host->methods(), (std::vector<std::string>{"ShowAD_Pause", "ShowVideo"}));
    // Only the method and the value are given here; the object and callback to answer come from
    // the arguments recorded with the ShowVideo call.
    EXPECT_TRUE(host->AnswerLast("ShowVideo", "ok"));
    EXPECT_TRUE(r->got.empty());  // answers arrive at the start of the next frame
    Tick();
    EXPECT_EQ(r->got, "reward:ok");
}

TEST_F(HostTest, AnswersReachOnlyDeclaredHostCallbacksOfExistingObjects) {
    auto* r = Make("target").AddComponent<Receiver>();
    Host::SendMessage("target", "Internal", "x");  // declared, but not for the host
    // Destroy is not in Receiver's message table at all, and the next message names an object that
    // does not exist.
    Host::SendMessage("target", "Destroy", "x");
    Host::SendMessage("nobody", "RewardCallBack", "x");
    Tick();
    EXPECT_TRUE(r->got.empty());
    EXPECT_TRUE(
        log().Contains("Host message 'Internal' for 'target' dropped: no such host callback", LogType::Warning));
    EXPECT_TRUE(log().Contains("Host message for 'nobody' dropped", LogType::Warning));
}

TEST_F(HostTest, AnswersFromOtherThreadsArriveOnTheGameThreadOnceEachInPostedOrder) {
    auto& c = MakeWith<Collector>("collector");
    Host::Use(std::make_shared<RecordingHost>());  // a game with a host takes answers
    constexpr int kPerThread = 20000;
    std::atomic<int> ticked{0};
    auto post = [&](char tag) {
        for (int i = 0; i < kPerThread; ++i) {
            EXPECT_TRUE(Host::Answer("collector", "Take", tag + std::to_string(i)));
            if (i == kPerThread / 2) {  // the second half goes out while the game has moved on
                // Waits for two more ticks, from 5 to 7 for example. The first may already have
                // been under way when the count was read, but the second starts afterwards and
                // delivers the first half. The halves therefore arrive in different frames, which
                // the last check of this test relies on.
                for (int seen = ticked; ticked < seen + 2;) std::this_thread::yield();
            }
        }
    };
    std::thread a(post, 'a'), b(post, 'b');
    // The game keeps ticking (and delivering) while both threads post; the bound is only
    // there so a lost answer fails the test instead of hanging it.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (c.got.size() < 2 * kPerThread && std::chrono::steady_clock::now() < giveUp) {
        Tick();
        ++ticked;
        std::this_thread::yield();
    }
    a.join();
    b.join();
    // Both threads have ended, so this delivers whatever is still queued, and a repeated answer
    // would push the count past 40000.
    Tick();

    ASSERT_EQ(c.got.size(), static_cast<std::size_t>(2 * kPerThread));
    int next[2] = {0, 0};
    std::set<int> frames;
    for (auto& g : c.got) {
        EXPECT_EQ(g.thread, std::this_thread::get_id());
        // Order is promised per thread only, so each has its own counter and the two may
        // interleave freely. From "a17" the letter picks counter 0 and "17" must be its next
        // number.
        int& n = next[g.value[0] - 'a'];
        EXPECT_EQ(g.value.substr(1), std::to_string(n)) << "out of order or repeated";
        ++n;
        frames.insert(g.frame);
    }
    EXPECT_EQ(next[0], kPerThread);
    EXPECT_EQ(next[1], kPerThread);
    EXPECT_GT(frames.size(), 1u) << "the answers should have spread over frames while the game ticked";
}

TEST_F(HostTest, ACallbackThatThrowsIsLoggedAndTheFramesOtherAnswersStillArrive) {
    auto& c = MakeWith<Collector>("collector");
    Host::SendMessage("collector", "Take", "first");
    Host::SendMessage("collector", "Take", "throw");
    Host::SendMessage("collector", "Take", "last");
    Tick();
    // Take throws before it stores anything, so the failed message leaves no entry between the
    // other two.
    ASSERT_EQ(c.got.size(), 2u);
    EXPECT_EQ(c.got[0].value, "first");
    EXPECT_EQ(c.got[1].value, "last");
    EXPECT_TRUE(
        log().Contains("Exception in Collector.Take on 'collector': callback failed on purpose", LogType::Error));
    // The failure has to be reported against the component's callback and not as that of an engine
    // service.
    EXPECT_FALSE(log().Contains("engine service"));
}

TEST_F(HostTest, AnAnswerPostedDuringDeliveryWaitsForTheNextFrame) {
    auto& c = MakeWith<Collector>("collector");
    // The listener runs while "1" is being delivered and posts from inside that delivery. The test
    // on the value stops "2" from posting another answer in turn.
    Host::service().answered.Add([&](const std::string&, const std::string&, const std::string& v, bool) {
        if (v == "1") Host::Answer("collector", "Take", "2");
    });
    Host::Answer("collector", "Take", "1");
    Tick();
    // One entry after the first Tick shows that the frame did not pick up an answer added while it
    // was delivering.
    ASSERT_EQ(c.got.size(), 1u);
    Tick();
    ASSERT_EQ(c.got.size(), 2u);
    EXPECT_EQ(c.got[1].frame, c.got[0].frame + 1);
}

}  // namespace
