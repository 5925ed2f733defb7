#include "engine/host/Host.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"

namespace engine {

HostService::HostService(Runtime& runtime) : Service(runtime), activity_(std::make_shared<DesktopHost>()) {
    runtime.Subscribe(FramePhase::Input, *this);
}

void HostService::activity(std::shared_ptr<HostActivity> backend) {
    activity_ = backend ? std::move(backend) : std::make_shared<DesktopHost>();
}

void HostService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) Deliver();
}

void HostService::Post(std::string objectName, std::string method, std::string value) {
    inbox_.push_back({std::move(objectName), std::move(method), std::move(value)});
}

void HostService::Deliver() {
    // Answers posted while delivering wait for the next frame.
    std::deque<Message> batch;
    batch.swap(inbox_);
    for (auto& m : batch) {
        SceneObject* target = FindSceneObject(m.object);
        bool reached = false;
        if (!target) {
            Log::Warning("Host message for '" + m.object + "' dropped: no active object of that name");
        } else {
            bool declared = false;
            for (auto& c : target->components()) declared = declared || Messages::Has(*c, m.method, MessageAccess::Host);
            if (!declared)
                Log::Warning("Host message '" + m.method + "' for '" + m.object + "' dropped: no such host callback");
            else
                reached = Messages::Send(*target, m.method, m.value, MessageAccess::Host) > 0;
        }
        answered.Invoke(m.object, m.method, m.value, reached);
    }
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
        s.called.Invoke(method, args, false);
        throw;
    }
    s.called.Invoke(method, args, true);
}

void Host::SendMessage(const std::string& objectName, const std::string& method, const std::string& value) {
    if (!Runtime::Current()) return;  // no game to answer
    service().Post(objectName, method, value);
}

}  // namespace engine
