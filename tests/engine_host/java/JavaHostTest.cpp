// The Java bridge against a real JVM, started once for this binary with the test host
// on its class path and -Xcheck:jni on. Every test fails when the VM printed anything
// (its JNI checks print their warnings), so a leaked local reference, an unchecked
// exception or a bad string shows up as a failure.
#include <jni.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/host/Host.h"
#include "engine/host/JavaHost.h"

#include "EngineTest.h"

using namespace engine;

namespace {

// The output callback in main() appends under this lock and TakeVmOutput() drains under it, so
// text printed from another thread cannot tear the string.
std::mutex vmOutputLock;
std::string vmOutput;

// Empties the buffer as it reads, so a test answers only for what was printed since the last
// drain.
std::string TakeVmOutput() {
    std::lock_guard lock(vmOutputLock);
    return std::exchange(vmOutput, {});
}

// GetEnv yields the JNIEnv of the calling thread and gives null on a thread that is not attached,
// so this is for the test thread, and only after main() has started the VM.
JNIEnv* Env() {
    JNIEnv* env = nullptr;
    JavaVm::Get()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

// Keeps every answer with the thread it arrived on.
class Collector : public Behaviour {
    ENGINE_TYPE(Collector)
public:
    // Take() fills both vectors in step, so got[i] arrived on threads[i]; Internal() adds to got
    // alone.
    std::vector<std::string> got;
    std::vector<std::thread::id> threads;
    void Take(std::string v) {
        got.push_back(std::move(v));
        threads.push_back(std::this_thread::get_id());
    }
    void Internal(std::string v) { got.push_back("internal:" + v); }
};

// HostOp opens a method to messages from the host, Op declares one that the host may not reach.
// The test of dropped answers needs Internal to be declared, but not as a host callback.
ENGINE_MESSAGES(Collector) {
    m.HostOp("Take", &Collector::Take);
    m.Op("Internal", &Collector::Internal);
}

// Makes TestHost the current activity, installs a JavaHost and adds a Collector on an object named
// "collector" for each test, while the VM itself is shared by the whole binary.
class JavaHostTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(JavaVm::MakeCurrentActivity("com/crawlspace/test/TestHost", &error)) << error;
        host = std::make_shared<JavaHost>();
        ASSERT_EQ(host->problem(), "");
        Host::Use(host);
        collector = &MakeWith<Collector>("collector");
        // takeCalls is static, so its record is not tied to the activity made above; draining it
        // here starts the test with an empty one.
        TakeCalls();
    }
    void TearDown() override {
        // Taking the text also clears it, so a warning from this test does not fail the next one
        // as well.
        EXPECT_EQ(TakeVmOutput(), "") << "the VM warned";
        // Few JNI calls are allowed while an exception is pending, and the VM is shared, so one
        // left here would disturb the tests that follow.
        EXPECT_FALSE(Env()->ExceptionCheck()) << "a Java exception was left pending";
        EngineTest::TearDown();
    }

    // A static String method of the test host.
    std::string TakeCalls() {
        JNIEnv* env = Env();
        // The frame frees the local references made below in one go. This thread does not return
        // into Java, so they would otherwise stay in its table.
        env->PushLocalFrame(4);
        jclass cls = env->FindClass("com/crawlspace/test/TestHost");
        auto s = static_cast<jstring>(
            env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;")));
        if (env->ExceptionCheck() || !s) {
            // ExceptionDescribe also clears the exception, so it is no longer pending when the
            // frame is popped.
            env->ExceptionDescribe();
            env->PopLocalFrame(nullptr);
            return "(takeCalls failed)";
        }
        const char* chars = env->GetStringUTFChars(s, nullptr);
        // Copied before the release, after which chars is invalid. JNI hands out modified UTF-8,
        // where a character 0 is written C0 80, so the first zero byte is the true end.
        std::string out(chars);
        env->ReleaseStringUTFChars(s, chars);
        env->PopLocalFrame(nullptr);
        return out;
    }
    // Sets the static field Player.currentActivity to null, which leaves the bridge no object to
    // call.
    void ClearCurrentActivity() {
        JNIEnv* env = Env();
        env->PushLocalFrame(2);
        jclass player = env->FindClass("com/crawlspace/player/Player");
        env->SetStaticObjectField(player, env->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;"),
                                  nullptr);
        env->PopLocalFrame(nullptr);
    }
    // Ticks (sleeping a little each frame, so Java threads get on) until the collector holds n answers.
    bool TickUntilAnswers(std::size_t n) {
        // A wall-clock limit, because Java threads run in real time however many frames are
        // ticked. An answer that does not come gives false after 20 s rather than a hang.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (collector->got.size() < n && std::chrono::steady_clock::now() < until) {
            Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // More than n answers count as success too; a test that needs the exact number has to
        // check it itself.
        return collector->got.size() >= n;
    }

    std::shared_ptr<JavaHost> host;
    Collector* collector = nullptr;
};

TEST_F(JavaHostTest, CallsReachThePublicMethodOfThatNameAndArityCachedOrNot) {
    // Both modes must give the same record. The repeated ShowAD_Start lets the cached pass meet an
    // entry it already has, and Record with one and with two strings shows that the arity is part
    // of the lookup.
    for (bool cached : {true, false}) {
        host->cacheLookups(cached);
        Host::Call("ShowAD_Start");
        Host::Call("Record", "a");
        Host::Call("Record", "a", "b");
        Host::Call("ShowAD_Start");
        EXPECT_EQ(TakeCalls(), "ShowAD_Start\nRecord(a)\nRecord(a, b)\nShowAD_Start") << "cached " << cached;
    }
}

TEST_F(JavaHostTest, FaultsRaiseTheBridgeErrorAndLeaveNoExceptionPending) {
    struct Case {
        const char* method;
        std::vector<std::string> args;
        // Part of the expected message, matched with find().
        const char* error;
    };
    const Case cases[] = {
        {"NoSuchPlacement", {}, "no public method 'NoSuchPlacement' taking 0 strings"},
        {"Record", {"a", "b", "c"}, "no public method 'Record' taking 3 strings"},
        {"Hidden", {}, "no public method 'Hidden'"},
        {"PackageOnly", {}, "no public method 'PackageOnly'"},
        {"Static", {}, "no public method 'Static'"},
        {"<init>", {}, "'<init>' is not a Java method name"},
        {"java/lang/Object", {}, "is not a Java method name"},
        {"Throw", {}, "'Throw' raised java.lang.IllegalStateException: the host failed on purpose"},
    };
    for (bool cached : {true, false}) {
        host->cacheLookups(cached);
        for (const Case& c : cases) {
            for (int again = 0; again < 2; ++again) {  // a cached miss fails the same way
                try {
                    Host::Call(c.method, c.args);
                    ADD_FAILURE() << c.method << " should have failed";
                } catch (const HostCallError& e) {
                    EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
                }
                ASSERT_FALSE(Env()->ExceptionCheck()) << c.method;
                Host::Call("ShowAD_Pause");  // the next call goes through
            }
        }
    }
    // Hidden must not have run on its way to the error. Taking the calls also clears what the loop
    // recorded, so the empty record expected at the end concerns the call without an activity
    // alone.
    EXPECT_EQ(TakeCalls().find("Hidden"), std::string::npos);

    // Cleared after the host has already made calls, so the error shows that the activity is read
    // at the time of each call and not kept from set-up.
    ClearCurrentActivity();
    try {
        Host::Call("ShowAD_Start");
        ADD_FAILURE() << "a call without an activity should have failed";
    } catch (const HostCallError& e) {
        EXPECT_STREQ(e.what(), "no current activity to call 'ShowAD_Start'");
    }
    EXPECT_EQ(TakeCalls(), "");
}

TEST_F(JavaHostTest, AnotherActivityClassIsLookedUpAnew) {
    // With caching on, these two calls store methods of TestHost, so a stale entry would be at
    // hand after the switch.
    Host::Call("ShowAD_Start");
    Host::Call("Record", "x");
    ASSERT_TRUE(JavaVm::MakeCurrentActivity("com/crawlspace/test/OtherHost"));
    Host::Call("ShowAD_Start");
    EXPECT_THROW(Host::Call("Record", "x"), HostCallError);  // a method ID of the old class must not be used
    EXPECT_EQ(TakeCalls(), "ShowAD_Start\nRecord(x)\nOtherHost.ShowAD_Start");
}

TEST_F(JavaHostTest, StringsCrossBothWaysUnchanged) {
    struct Case {
        std::string text;
        const char* javaSees;  // code points in hex / UTF-16 length
    };
    const Case cases[] = {
        {"", " / 0"},
        {"abc", "61 62 63 / 3"},
        {std::string("a\0b", 3), "61 0 62 / 3"},
        {std::string("\0", 1), "0 / 1"},
        {"\xC3\xA9\xE6\x8E\xA5\xE5\x8F\xA3", "e9 63a5 53e3 / 3"},  // é接口
        {"\xF0\x9F\x98\x80", "1f600 / 2"},                         // outside the BMP: a surrogate pair
        {"x\xF0\x9F\x98\x80y\xF4\x8F\xBF\xBF", "78 1f600 79 10ffff / 6"},
    };
    for (const Case& c : cases) {
        // Describe reports what Java holds and Echo sends the text back, so two conversions that
        // are wrong in opposite ways cannot cancel out unnoticed.
        Host::Call("Describe", "collector", "Take", c.text);
        Host::Call("Echo", "collector", "Take", c.text);
    }
    // Answers wait for a tick, which delivers them on the game thread.
    Tick();
    ASSERT_EQ(collector->got.size(), 2 * std::size(cases));
    // Answers come in call order, so case i owns entries 2i and 2i + 1: case 3 has 6 and 7.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(collector->got[2 * i], cases[i].javaSees) << i;
        EXPECT_EQ(collector->got[2 * i + 1], cases[i].text) << i;
    }
}

TEST_F(JavaHostTest, BytesThatAreNotUtf8ArriveAsReplacementCharacters) {
    Host::Call("Describe", "collector", "Take",
               "a\xFF"
               "b\xED\xA0\x80");  // a stray byte, an encoded surrogate
    Tick();
    ASSERT_EQ(collector->got.size(), 1u);
    // The stray FF becomes one fffd and the encoded surrogate ED A0 80 one for each of its three
    // bytes; with a and b that makes six UTF-16 units.
    EXPECT_EQ(collector->got[0], "61 fffd 62 fffd fffd fffd / 6");
}

TEST_F(JavaHostTest, TensOfThousandsOfCallsLeaveTheLocalReferenceTableAsItWas) {
    for (bool cached : {true, false}) {
        host->cacheLookups(cached);
        // The failing call comes at i = 0, 1000 and so on, 20 times per mode, because the error
        // path has to release its references too. A leak would make the JNI checks print, which
        // fails TearDown().
        for (int i = 0; i < 20000; ++i) {
            Host::Call("Record", "a", std::to_string(i));
            if (i % 1000 == 0) {
                EXPECT_THROW(Host::Call("Missing", "x"), HostCallError);
            }
        }
    }
    std::string calls = TakeCalls();
    // Entries are joined by newlines with none at the end, so 39999 separators mean 40000 entries:
    // 20000 per mode, and none from Missing.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n') + 1, 40000);
}

TEST_F(JavaHostTest, TheWarningCheckCatchesALeak) {
    // The oracle of every other test: a native frame that leaks past its capacity is reported.
    JNIEnv* env = Env();
    // Room for 16 references is asked for and 64 are made, so the JNI checks have something to
    // report.
    env->PushLocalFrame(16);
    for (int i = 0; i < 64; ++i) env->NewStringUTF("leak");
    env->PopLocalFrame(nullptr);
    // Taking the output here also keeps the deliberate warning from failing TearDown().
    EXPECT_NE(TakeVmOutput().find("JNI local refs"), std::string::npos);
}

TEST_F(JavaHostTest, AnswersFromAJavaThreadArriveOnTheGameThreadOnceEachInOrder) {
    constexpr int kAnswers = 5000;
    Host::Call("AnswerFromThread", "collector", "Take", std::to_string(kAnswers));
    ASSERT_TRUE(TickUntilAnswers(kAnswers));
    // Gives a duplicate time to show up, since TickUntilAnswers() returns as soon as there are
    // enough.
    Ticks(5);
    ASSERT_EQ(collector->got.size(), static_cast<std::size_t>(kAnswers));
    for (int i = 0; i < kAnswers; ++i) {
        ASSERT_EQ(collector->got[i], std::to_string(i));
        ASSERT_EQ(collector->threads[i], std::this_thread::get_id());
    }
}

TEST_F(JavaHostTest, TheReferenceHostAnswersTheRewardVideoLater) {
    Host::Call("ShowVideo", "collector", "Take", "");
    EXPECT_TRUE(collector->got.empty());  // not during the call
    ASSERT_TRUE(TickUntilAnswers(1));
    EXPECT_EQ(collector->got[0], "");
    EXPECT_EQ(TakeCalls(), "ShowVideo");
}

// Three ways to miss: no object of that name, a method declared with Op and not HostOp, and a
// method that Collector does not declare.
TEST_F(JavaHostTest, AnswersForUnknownObjectsOrUndeclaredMethodsAreLoggedAndDropped) {
    Host::Call("Echo", "nobody", "Take", "x");
    Host::Call("Echo", "collector", "Internal", "x");
    Host::Call("Echo", "collector", "Destroy", "x");
    Tick();
    EXPECT_TRUE(collector->got.empty());
    EXPECT_TRUE(log().Contains("Host message for 'nobody' dropped", LogType::Warning));
    EXPECT_TRUE(
        log().Contains("Host message 'Internal' for 'collector' dropped: no such host callback", LogType::Warning));
    EXPECT_TRUE(log().Contains("Host message 'Destroy' for 'collector' dropped", LogType::Warning));
}

}  // namespace

// The VM must run before the first SetUp() asks it for an activity, and a process cannot count on
// creating a second one after the first, so it is started here and not per test.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    JavaVmOptions options;
    options.classPath = {CRAWLSPACE_TEST_CLASS_PATH};
    options.checkJni = true;
    options.extra = {"-XX:+DisableAttachMechanism"};  // no attach listener thread: nothing here attaches tools
    // Collects what the VM prints, which is what lets TearDown() turn a warning into a failure.
    options.output = [](std::string_view text) {
        std::lock_guard lock(vmOutputLock);
        vmOutput += text;
    };
    std::string error;
    // Without a VM the run ends as failed, before a test starts, so a broken set-up cannot pass
    // for success.
    if (!JavaVm::Start(options, &error)) {
        std::fprintf(stderr, "JavaHostTest: %s\n", error.c_str());
        return 1;
    }
    return RUN_ALL_TESTS();
}
