#include "engine/host/JavaHost.h"

#include <dlfcn.h>
#include <jni.h>
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/host/ModifiedUtf8.h"

namespace engine {

namespace {

std::mutex vmLock;  // guards starting the VM and the fields below it
std::atomic<JavaVM*> vm{nullptr};
bool startTried = false;
std::string startError;
std::function<void(std::string_view)> vmOutput;  // set once, before the VM runs

constexpr const char* kSendMessageSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr std::size_t kMaxCachedPerArity = 256;  // beyond this misses are looked up afresh: names may come from data

// Everything the VM prints goes through here (its -Xcheck:jni warnings among it).
jint JNICALL VmPrint(FILE* stream, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return n;
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    if (vmOutput) vmOutput(text);
    else std::fwrite(text.data(), 1, text.size(), stream ? stream : stderr);
    return n;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The build's JDK first, so a run uses the VM it was built against; JAVA_HOME when
// that is gone (a machine that moved); the loader's search path last.
std::vector<std::string> LibraryCandidates(const JavaVmOptions& options) {
    if (!options.library.empty()) return {options.library};
    std::vector<std::string> out;
#ifdef CRAWLSPACE_JVM_LIBRARY
    out.emplace_back(CRAWLSPACE_JVM_LIBRARY);
#endif
    if (const char* home = std::getenv("JAVA_HOME"); home && *home)
        out.push_back(std::string(home) + "/lib/server/libjvm.so");
    out.emplace_back("libjvm.so");
    return out;
}

void ClearPending(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

// Detaches a thread the bridge attached when that thread ends.
struct AttachedThread {
    bool attached = false;
    ~AttachedThread() {
        if (JavaVM* v = JavaVm::Get(); attached && v) v->DetachCurrentThread();
    }
};

// The calling thread's environment, attaching the thread (as a daemon, so it never holds
// the VM open) the first time.
JNIEnv* CurrentEnv() {
    JavaVM* v = JavaVm::Get();
    if (!v) return nullptr;
    JNIEnv* env = nullptr;
    jint r = v->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (r == JNI_OK) return env;
    if (r != JNI_EDETACHED || v->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    thread_local AttachedThread thread;
    thread.attached = true;
    return env;
}

// Every local reference made inside goes when it ends, however the call leaves: a game
// thread never returns to Java, so nothing else would ever free them.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), ok_(env->PushLocalFrame(capacity) == 0) {
        if (!ok_) ClearPending(env);
    }
    ~LocalFrame() {
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    explicit operator bool() const { return ok_; }

private:
    JNIEnv* env_;
    bool ok_;
};

std::string FromJava(JNIEnv* env, jstring s) {
    if (!s) return {};
    jsize units = env->GetStringLength(s);
    jsize bytes = env->GetStringUTFLength(s);
    std::string modified(static_cast<std::size_t>(bytes) + 1, '\0');  // the VM may add a terminator
    env->GetStringUTFRegion(s, 0, units, modified.data());
    modified.resize(static_cast<std::size_t>(bytes));
    return FromModifiedUtf8(modified);
}

// The native side of Player.sendMessage: any Java thread, any time.
void JNICALL SendMessageEntry(JNIEnv* env, jclass, jstring object, jstring method, jstring value) {
    try {
        Host::Answer(FromJava(env, object), FromJava(env, method), FromJava(env, value));
    } catch (...) {
        // Nothing may unwind into the VM; an answer that could not be queued is lost.
    }
}

// A method name the VM would read as something else (a constructor, a path) is no host method.
bool IsPlainMethodName(std::string_view name) {
    return !name.empty() && name.find_first_of(".;[/<>") == std::string_view::npos;
}

}  // namespace

bool JavaVm::Start(const JavaVmOptions& options, std::string* error) {
    std::lock_guard lock(vmLock);
    if (vm || startTried) {
        if (error) *error = startError;
        return vm != nullptr;
    }
    startTried = true;
    using CreateVm = jint(JNICALL*)(JavaVM**, void**, void*);
    CreateVm create = nullptr;
    std::string tried;
    for (const std::string& path : LibraryCandidates(options)) {
        if (path.find('/') != std::string::npos && !FileExists(path)) {
            tried += (tried.empty() ? "" : ", ") + path + " (missing)";
            continue;
        }
        // Never unloaded: a VM cannot be started twice in a process.
        if (void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
            create = reinterpret_cast<CreateVm>(::dlsym(lib, "JNI_CreateJavaVM"));
            if (create) break;
        }
        const char* why = ::dlerror();
        tried += (tried.empty() ? "" : ", ") + path + " (" + (why ? why : "no JNI_CreateJavaVM") + ")";
    }
    if (!create) {
        startError = "no Java VM could be loaded: " + tried;
        if (error) *error = startError;
        return false;
    }

    std::vector<std::string> texts;
    std::string classPath;
    std::vector<std::string> paths = options.classPath;
#ifdef CRAWLSPACE_JAVA_CLASS_PATH
    if (paths.empty()) paths.emplace_back(CRAWLSPACE_JAVA_CLASS_PATH);
#endif
    for (auto& p : paths) classPath += (classPath.empty() ? "" : ":") + p;
    texts.push_back("-Djava.class.path=" + classPath);
    if (options.checkJni) texts.emplace_back("-Xcheck:jni");
    texts.emplace_back("-Xrs");  // the game's process keeps its own signal handlers (no Ctrl-C to the VM)
    for (auto& e : options.extra) texts.push_back(e);
    vmOutput = options.output;

    std::vector<JavaVMOption> vmOptions;
    for (auto& t : texts) vmOptions.push_back({t.data(), nullptr});
    vmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&VmPrint)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* made = nullptr;
    JNIEnv* env = nullptr;
    jint r = create(&made, reinterpret_cast<void**>(&env), &args);
    if (r != JNI_OK) {
        startError = "the Java VM did not start (JNI error " + std::to_string(r) + ")";
        if (error) *error = startError;
        return false;
    }
    vm.store(made, std::memory_order_release);
    return true;
}

void JavaVm::Adopt(JavaVM* v) {
    std::lock_guard lock(vmLock);
    vm.store(v, std::memory_order_release);
    startTried = true;
}

JavaVM* JavaVm::Get() { return vm.load(std::memory_order_acquire); }

bool JavaVm::MakeCurrentActivity(const std::string& activityClass, std::string* error) {
    auto fail = [&](JNIEnv* env, std::string why) {
        if (env) ClearPending(env);
        if (error) *error = std::move(why);
        return false;
    };
    JNIEnv* env = CurrentEnv();
    if (!env) return fail(nullptr, "no Java VM");
    LocalFrame frame(env, 8);
    if (!frame) return fail(env, "out of Java memory");
    JavaHostNames names;
    jclass cls = env->FindClass(activityClass.c_str());
    if (!cls) return fail(env, "no class '" + activityClass + "' on the Java class path");
    jmethodID init = env->GetMethodID(cls, "<init>", "()V");
    if (!init) return fail(env, "'" + activityClass + "' has no constructor without arguments");
    jobject activity = env->NewObject(cls, init);
    if (!activity || env->ExceptionCheck()) return fail(env, "'" + activityClass + "' could not be made");
    jclass player = env->FindClass(names.playerClass.c_str());
    if (!player) return fail(env, "no player class '" + names.playerClass + "'");
    jfieldID field = env->GetStaticFieldID(player, names.activityField.c_str(), names.activityType.c_str());
    if (!field) return fail(env, "the player class has no static " + names.activityField);
    std::string base = names.activityType.substr(1, names.activityType.size() - 2);  // "Lpkg/Name;"
    jclass activityBase = env->FindClass(base.c_str());
    if (!activityBase || !env->IsInstanceOf(activity, activityBase))
        return fail(env, "'" + activityClass + "' is not an activity");
    env->SetStaticObjectField(player, field, activity);
    return !env->ExceptionCheck() || fail(env, "the current activity could not be set");
}

int JavaVm::CallStaticInt(const std::string& className, const std::string& method, int fallback) {
    JNIEnv* env = CurrentEnv();
    if (!env) return fallback;
    LocalFrame frame(env, 4);
    if (!frame) return fallback;
    jclass cls = env->FindClass(className.c_str());
    jmethodID id = cls ? env->GetStaticMethodID(cls, method.c_str(), "()I") : nullptr;
    jint result = id ? env->CallStaticIntMethod(cls, id) : fallback;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return fallback;
    }
    return result;
}

struct JavaHost::Cache {
    bool enabled = true;
    jclass player = nullptr;  // global references, held while the host lives
    jfieldID activityField = nullptr;
    jclass throwable = nullptr;
    jmethodID throwableToString = nullptr;
    jclass reflectedMethod = nullptr;
    jmethodID getModifiers = nullptr;
    jclass activityClass = nullptr;  // the class the method IDs below belong to
    // Per argument count, by name; nullptr when the class has no such public method.
    std::array<std::unordered_map<std::string, jmethodID>, 4> methods;

    void Release(JNIEnv* env) {
        for (jclass* c : {&player, &throwable, &reflectedMethod, &activityClass}) {
            if (*c) env->DeleteGlobalRef(*c);
            *c = nullptr;
        }
    }
};

namespace {

// The player class, its field and the helpers every call needs; cached as global
// references so they stay valid across calls and threads.
std::string Bind(JNIEnv* env, const JavaHostNames& names, JavaHost::Cache& cache);

}  // namespace

JavaHost::JavaHost(JavaHostNames names) : names_(std::move(names)), cache_(std::make_unique<Cache>()) {
    JNIEnv* env = CurrentEnv();
    problem_ = env ? Bind(env, names_, *cache_) : "no Java VM";
}

JavaHost::~JavaHost() {
    if (JNIEnv* env = CurrentEnv()) cache_->Release(env);
}

void JavaHost::cacheLookups(bool on) { cache_->enabled = on; }

namespace {

std::string Bind(JNIEnv* env, const JavaHostNames& names, JavaHost::Cache& cache) {
    LocalFrame frame(env, 8);
    if (!frame) return "out of Java memory";
    jclass player = env->FindClass(names.playerClass.c_str());
    if (!player) {
        ClearPending(env);
        return "no player class '" + names.playerClass + "' in the Java VM";
    }
    cache.activityField = env->GetStaticFieldID(player, names.activityField.c_str(), names.activityType.c_str());
    if (!cache.activityField) {
        ClearPending(env);
        return "the player class has no static " + names.activityField + " of type " + names.activityType;
    }
    JNINativeMethod entry{const_cast<char*>("sendMessage"), const_cast<char*>(kSendMessageSignature),
                          reinterpret_cast<void*>(&SendMessageEntry)};
    if (env->RegisterNatives(player, &entry, 1) != JNI_OK) {
        ClearPending(env);
        Log::Error("The player class declares no native sendMessage(String, String, String): the host cannot answer");
    }
    jclass throwable = env->FindClass("java/lang/Throwable");
    jclass method = env->FindClass("java/lang/reflect/Method");
    cache.throwableToString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    cache.getModifiers = method ? env->GetMethodID(method, "getModifiers", "()I") : nullptr;
    if (!cache.throwableToString || !cache.getModifiers) {
        ClearPending(env);
        return "the Java VM lacks java.lang.Throwable or java.lang.reflect.Method";
    }
    cache.player = static_cast<jclass>(env->NewGlobalRef(player));
    cache.throwable = static_cast<jclass>(env->NewGlobalRef(throwable));
    cache.reflectedMethod = static_cast<jclass>(env->NewGlobalRef(method));
    return {};
}

// What a pending Java exception says; clears it.
std::string TakeException(JNIEnv* env, jmethodID toString) {
    jthrowable t = env->ExceptionOccurred();
    env->ExceptionClear();
    if (!t) return "an exception";
    auto text = static_cast<jstring>(env->CallObjectMethod(t, toString));
    if (env->ExceptionCheck() || !text) {
        env->ExceptionClear();
        return "an exception";
    }
    return FromJava(env, text);
}

// The public instance method of that name taking `arity` strings and returning void, or nullptr.
jmethodID LookUpMethod(JNIEnv* env, const JavaHost::Cache& cache, jclass cls, const std::string& name,
                       std::size_t arity) {
    std::string signature = "(";
    for (std::size_t i = 0; i < arity; ++i) signature += "Ljava/lang/String;";
    signature += ")V";
    jmethodID id = env->GetMethodID(cls, ToModifiedUtf8(name).c_str(), signature.c_str());
    if (!id) {
        ClearPending(env);  // NoSuchMethodError: must not stay pending for the next call
        return nullptr;
    }
    // GetMethodID also finds private and protected methods; the host's interface is its public one.
    jobject reflected = env->ToReflectedMethod(cls, id, JNI_FALSE);
    if (!reflected) {
        ClearPending(env);
        return nullptr;
    }
    jint modifiers = env->CallIntMethod(reflected, cache.getModifiers);
    env->DeleteLocalRef(reflected);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    constexpr jint kPublic = 0x0001;
    return (modifiers & kPublic) ? id : nullptr;
}

}  // namespace

void JavaHost::Invoke(const std::string& method, const std::vector<std::string>& args) {
    if (args.size() > 3) throw HostCallError("host calls take at most three arguments");
    JNIEnv* env = CurrentEnv();
    if (!env) throw HostCallError("no Java VM to call '" + method + "'");  // as on the desktop
    if (!cache_->player) {
        problem_ = Bind(env, names_, *cache_);
        if (!problem_.empty()) throw HostCallError(problem_ + ": cannot call '" + method + "'");
    }
    if (!IsPlainMethodName(method)) throw HostCallError("'" + method + "' is not a Java method name");
    LocalFrame frame(env, 16);
    if (!frame) throw HostCallError("out of Java memory calling '" + method + "'");
    Cache& c = *cache_;

    jclass player = c.player;
    jfieldID field = c.activityField;
    if (!c.enabled) {
        player = env->FindClass(names_.playerClass.c_str());
        field =
            player ? env->GetStaticFieldID(player, names_.activityField.c_str(), names_.activityType.c_str()) : nullptr;
        if (!field) {
            ClearPending(env);
            throw HostCallError("the player class is gone: cannot call '" + method + "'");
        }
    }
    jobject activity = env->GetStaticObjectField(player, field);
    if (!activity) throw HostCallError("no current activity to call '" + method + "'");

    jclass cls = env->GetObjectClass(activity);
    jmethodID id = nullptr;
    if (c.enabled) {
        // The method IDs belong to one class; another activity class starts the table anew.
        if (!c.activityClass || !env->IsSameObject(cls, c.activityClass)) {
            if (c.activityClass) env->DeleteGlobalRef(c.activityClass);
            c.activityClass = static_cast<jclass>(env->NewGlobalRef(cls));
            for (auto& table : c.methods) table.clear();
        }
        auto& table = c.methods[args.size()];
        if (auto it = table.find(method); it != table.end()) {
            id = it->second;
        } else {
            id = LookUpMethod(env, c, cls, method, args.size());
            if (id || table.size() < kMaxCachedPerArity) table.emplace(method, id);
        }
    } else {
        id = LookUpMethod(env, c, cls, method, args.size());
    }
    if (!id)
        throw HostCallError("the host activity has no public method '" + method + "' taking " +
                            std::to_string(args.size()) + (args.size() == 1 ? " string" : " strings"));

    jvalue values[3] = {};
    for (std::size_t i = 0; i < args.size(); ++i) {
        values[i].l = env->NewStringUTF(ToModifiedUtf8(args[i]).c_str());
        if (!values[i].l) {
            ClearPending(env);
            throw HostCallError("out of Java memory calling '" + method + "'");
        }
    }
    env->CallVoidMethodA(activity, id, values);
    if (env->ExceptionCheck())
        throw HostCallError("the host activity's '" + method + "' raised " + TakeException(env, c.throwableToString));
}

}  // namespace engine
