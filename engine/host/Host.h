#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/host/HostActivity.h"

namespace engine {

/// The runtime's host: the active back end and the queue of the host's answers,
/// delivered at the start of the next frame on the main thread. An answer reaches
/// only operations declared as host callbacks (MessageAccess::Host).
class HostService : public Service {
public:
    explicit HostService(Runtime& runtime);
    void OnPhase(FramePhase phase) override;

    HostActivity& activity() { return *activity_; }
    void activity(std::shared_ptr<HostActivity> backend);

    /// Queues a message from the host to the active scene object of that name.
    void Post(std::string objectName, std::string method, std::string value);
    /// Delivers queued messages now.
    void Deliver();

    /// Raised for every call the game makes (method, arguments, whether the host served it).
    Event<const std::string&, const std::vector<std::string>&, bool> called;
    /// Raised for every answer delivered (object, method, value, whether it reached a callback).
    Event<const std::string&, const std::string&, const std::string&, bool> answered;

private:
    struct Message {
        std::string object, method, value;
    };
    std::shared_ptr<HostActivity> activity_;
    std::deque<Message> inbox_;
};

/// Static view for game code.
class Host {
public:
    /// Calls the host; throws HostCallError when it cannot serve the call (callers catch it).
    static void Call(const std::string& method, const std::vector<std::string>& args = {});
    static void Call(const std::string& method, const std::string& a) { Call(method, std::vector<std::string>{a}); }
    static void Call(const std::string& method, const std::string& a, const std::string& b) {
        Call(method, std::vector<std::string>{a, b});
    }
    static void Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) {
        Call(method, std::vector<std::string>{a, b, c});
    }
    /// The host's answer path: a message to a named scene object, delivered next frame.
    static void SendMessage(const std::string& objectName, const std::string& method, const std::string& value);
    static HostService& service();
    static void Use(std::shared_ptr<HostActivity> backend);
};

}  // namespace engine
