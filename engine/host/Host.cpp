/*
 * Carries the game's calls to the host back end and brings the host's answers back to the game
 * thread. Host::Call goes straight to the active HostActivity and raises called with the outcome.
 * Answers are appended to inbox_ under AnswerLock by Answer or Post; the Input phase then runs
 * Deliver, which hands each message to the matching callbacks and raises answered.
 */
#include "engine/host/Host.h"

#include <mutex>

#include "engine/core/Dispatch.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// One lock guards both which service takes answers and that service's inbox, so a
// host thread posting can never meet a service being destroyed. One runtime lives
// at a time, hence one target.
std::mutex& AnswerLock() {
    static std::mutex lock;
    return lock;
}
HostService* answerTarget = nullptr;
}  // namespace

HostService::HostService(Runtime& runtime) : Service(runtime), activity_(std::make_shared<DesktopHost>()) {
    runtime.Subscribe(FramePhase::Input, *this);
    // Publishing comes last: once answerTarget is set, other threads may push into inbox_.
    std::lock_guard lock(AnswerLock());
    answerTarget = this;
}

HostService::~HostService() {
    std::lock_guard lock(AnswerLock());
    // A newer service may already have taken over as target, and then it must stay.
    if (answerTarget == this) answerTarget = nullptr;
}

void HostService::activity(std::shared_ptr<HostActivity> backend) {
    // A null back end selects the desktop one, so activity() can dereference without a check.
    activity_ = backend ? std::move(backend) : std::make_shared<DesktopHost>();
}

void HostService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) Deliver();
}

void HostService::Post(std::string objectName, std::string method, std::string value) {
    std::lock_guard lock(AnswerLock());
    inbox_.push_back({std::move(objectName), std::move(method), std::move(value)});
}

void HostService::Deliver() {
    std::vector<Message> batch;
    {
        // The lock covers only the swap. Callbacks run without it, since one that posts an answer
        // itself would otherwise lock the same non-recursive mutex again.
        std::lock_guard lock(AnswerLock());
        batch.swap(inbox_);
    }
    for (auto& m : batch) {
        bool reached = DeliverOne(m);
        answered.Invoke(m.object, m.method, m.value, reached);
    }
}

bool HostService::DeliverOne(const Message& m) {
    SceneObject* target = FindSceneObject(m.object);
    if (!target) {
        Log::Warning("Host message for '" + m.object + "' dropped: no active object of that name");
        return false;
    }
    // Collected before the calls, because a callback may change the component list; a receiver
    // gone by its turn is skipped.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target->components())
        if (Messages::Has(*c, m.method, MessageAccess::Host)) receivers.emplace_back(*c);
    if (receivers.empty()) {
        Log::Warning("Host message '" + m.method + "' for '" + m.object + "' dropped: no such host callback");
        return false;
    }
    // Each callback is guarded on its own: one that throws is logged against its
    // component and method, and the other callbacks and answers still run.
    bool reached = false;
    for (auto& ref : receivers) {
        Component* c = ref.Get();
        if (!c) continue;
        bool called = false;
        if (Guarded(c, m.method, [&] { called = Messages::Call(*c, m.method, m.value, MessageAccess::Host); }))
            reached = reached || called;
    }
    return reached;
}

HostService& Host::service() { return Runtime::Current()->GetService<HostService>(); }

void Host::Use(std::shared_ptr<HostActivity> backend) { service().activity(std::move(backend)); }

void Host::Call(const std::string& method, const std::vector<std::string>& args) {
    if (args.size() > 3) throw HostCallError("host calls take at most three arguments");
    if (!Runtime::Current()) throw HostCallError("no running game to call the host from");
    HostService& s = service();
    try {
        s.activity().Invoke(method, args);
    } catch (const HostCallError&) {
        // Listeners hear of refused calls too, before the caller gets the exception.
        s.called.Invoke(method, args, false);
        throw;
    }
    s.called.Invoke(method, args, true);
}

bool Host::Answer(std::string objectName, std::string method, std::string value) {
    // The lock spans the check and the push, so the service cannot go away between them.
    std::lock_guard lock(AnswerLock());
    if (!answerTarget) return false;
    answerTarget->inbox_.push_back({std::move(objectName), std::move(method), std::move(value)});
    return true;
}

void Host::SendMessage(const std::string& objectName, const std::string& method, const std::string& value) {
    // Answer takes its strings by value, so they are still intact for Post when it returns false.
    if (Answer(objectName, method, value)) return;
    if (!Runtime::Current()) return;  // no game to answer
    service().Post(objectName, method, value);
}

}  // namespace engine
