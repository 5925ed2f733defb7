/*
 * Points the VM loader at a library that does not exist and checks that the failure stays
 * contained: start-up returns false with a message, no VM is registered, and a host built anyway
 * reports its problem and turns calls into HostCallError.
 */
#if CRAWLSPACE_JAVA_HOST
#include "engine/host/Host.h"
#include "engine/host/JavaHost.h"

#include "EngineTest.h"

using namespace engine;

namespace {

using JavaHostWithoutVmTest = testing_support::EngineTest;

// No VM in this process: the Java host serves nothing, as the desktop does.
TEST_F(JavaHostWithoutVmTest, EveryCallFailsAsOnTheDesktop) {
    JavaVmOptions options;
    options.library = "no-such-folder/libjvm.so";
    std::string error;
    EXPECT_FALSE(JavaVm::Start(options, &error));
    EXPECT_NE(error.find("no Java VM could be loaded: no-such-folder/libjvm.so (missing)"), std::string::npos) << error;
    EXPECT_EQ(JavaVm::Get(), nullptr);

    auto host = std::make_shared<JavaHost>();
    EXPECT_EQ(host->problem(), "no Java VM");
    Host::Use(host);
    EXPECT_THROW(Host::Call("ShowAD_Start"), HostCallError);
    EXPECT_THROW(Host::Call("ShowVideo", "a", "b", "c"), HostCallError);
    EXPECT_FALSE(JavaVm::MakeCurrentActivity("com/crawlspace/host/ReferenceHost"));
    // The failures surface as return values and exceptions; none of them is logged as an error
    // too.
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
#endif
