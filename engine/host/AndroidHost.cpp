// The Android back end: the engine's Java bridge. Built only with
// -DCRAWLSPACE_ANDROID_BRIDGE=ON inside the Android build, where JNI and the
// player activity exist.
#include "engine/host/HostActivity.h"

#if CRAWLSPACE_ANDROID_BRIDGE
#include <jni.h>

namespace engine {

JavaVM* AndroidJavaVM();  // provided by the Android entry point

namespace {
// Local references are released as soon as the call returns, so no bridge object outlives it.
struct LocalRef {
    JNIEnv* env;
    jobject ref;
    ~LocalRef() {
        if (ref) env->DeleteLocalRef(ref);
    }
};
}  // namespace

void AndroidHost::Invoke(const std::string& method, const std::vector<std::string>& args) {
    JNIEnv* env = nullptr;
    if (!AndroidJavaVM() || AndroidJavaVM()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        throw HostCallError("no Java environment for '" + method + "'");
    jclass playerClass = env->FindClass("com/crawlspace/player/PlayerActivity");
    LocalRef player{env, playerClass};
    if (!playerClass) throw HostCallError("no player class");
    jfieldID field = env->GetStaticFieldID(playerClass, "currentActivity", "Landroid/app/Activity;");
    LocalRef activity{env, field ? env->GetStaticObjectField(playerClass, field) : nullptr};
    if (!activity.ref) throw HostCallError("no current activity");
    std::string signature = "(";
    for (std::size_t i = 0; i < args.size(); ++i) signature += "Ljava/lang/String;";
    signature += ")V";
    jclass activityClass = env->GetObjectClass(activity.ref);
    LocalRef activityClassRef{env, activityClass};
    jmethodID id = env->GetMethodID(activityClass, method.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear();
        throw HostCallError("the host activity has no method '" + method + "'");
    }
    std::vector<LocalRef> strings;
    jvalue values[3] = {};
    for (std::size_t i = 0; i < args.size() && i < 3; ++i) {
        jstring s = env->NewStringUTF(args[i].c_str());
        strings.push_back({env, s});
        values[i].l = s;
    }
    env->CallVoidMethodA(activity.ref, id, values);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        throw HostCallError("the host activity raised in '" + method + "'");
    }
}

}  // namespace engine
#endif
