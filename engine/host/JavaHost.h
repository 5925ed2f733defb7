#pragma once
// The Java bridge (JNI): the host activity the game runs in on the phone, and on
// the desktop a JVM started in-process with the project's reference host.
//
// Threading: the game calls the host on the game thread only (the bridge keeps
// its caches without a lock). The host answers through the player class's native
// sendMessage from any thread; the answer is queued and delivered on the game
// thread in the frame's message phase (engine::Host::Answer).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/HostActivity.h"

struct JavaVM_;

namespace engine {

/// How to start a JVM inside this process (the desktop; on the phone the VM starts the game).
struct JavaVmOptions {
    std::string library;                 ///< libjvm to load; empty: JAVA_HOME's, else the build's JDK.
    std::vector<std::string> classPath;  ///< Jars and class folders; empty: the build's reference host.
    bool checkJni = false;               ///< -Xcheck:jni: the VM checks every JNI call and warns.
    std::vector<std::string> extra;      ///< Further VM options, as on java's command line.
    /// Receives everything the VM prints (its warnings among it); empty: standard error.
    std::function<void(std::string_view)> output;
};

/// The process's one Java VM. A VM cannot be started again once it ran, so it lives
/// until the process ends.
class JavaVm {
public:
    /// Loads libjvm and starts the VM, once; later calls give the running VM's result.
    /// Returns false with the reason in error when there is no VM to be had.
    static bool Start(const JavaVmOptions& options, std::string* error = nullptr);
    /// Takes the VM that loaded the game (the phone's JNI_OnLoad).
    static void Adopt(JavaVM_* vm);
    /// The VM, or nullptr.
    static JavaVM_* Get();
    /// Creates an object of the class with its no-argument constructor and stores it in the
    /// player class's static current-activity field, as the phone's platform does.
    static bool MakeCurrentActivity(const std::string& activityClass, std::string* error = nullptr);
    /// Calls a static method taking nothing and returning int; fallback when there is no VM,
    /// class or method, or it throws.
    static int CallStaticInt(const std::string& className, const std::string& method, int fallback);
};

/// Where the bridge finds the host.
struct JavaHostNames {
    std::string playerClass = "com/crawlspace/player/Player";  ///< Holds the activity; declares sendMessage.
    std::string activityField = "currentActivity";             ///< Static field of the player class.
    std::string activityType = "Landroid/app/Activity;";       ///< That field's type descriptor.
};

/// The host activity behind JNI. Each call reads the player class's current activity,
/// calls its public method of that name taking as many strings as given (returning void,
/// result unread), and releases every local reference as it returns. The player class,
/// the activity's class and the method IDs (per name and argument count, misses too) are
/// cached; nothing else outlives a call. With no VM every call fails as on the desktop.
class JavaHost : public HostActivity {
public:
    explicit JavaHost(JavaHostNames names = {});
    ~JavaHost() override;

    void Invoke(const std::string& method, const std::vector<std::string>& args) override;
    std::string name() const override { return "java"; }

    /// Why calls cannot reach the host (no VM, no player class), or empty when they can.
    const std::string& problem() const { return problem_; }
    /// Off: every look-up is made afresh on every call (for measuring what the caches save).
    void cacheLookups(bool on);

    struct Cache;  ///< The cached look-ups (JavaHost.cpp).

private:
    JavaHostNames names_;
    std::string problem_;
    std::unique_ptr<Cache> cache_;
};

}  // namespace engine
