#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/host/HostActivity.h"

namespace engine {

/// The runtime's host: the active back end and the queue of the host's answers.
/// A host on the phone answers on its own threads, so posting is safe from any
/// thread at any time; answers are delivered on the game thread in the frame's
/// message phase (FramePhase::Input), each once, in the order they were posted.
/// An answer reaches only operations declared as host callbacks (MessageAccess::Host).
class HostService : public Service {
public:
    explicit HostService(Runtime& runtime);
    ~HostService() override;
    void OnPhase(FramePhase phase) override;

    HostActivity& activity() { return *activity_; }
    void activity(std::shared_ptr<HostActivity> backend);

    /// Queues a message from the host to the active scene object of that name. Any thread.
    void Post(std::string objectName, std::string method, std::string value);
    /// Delivers the messages queued so far (game thread). Messages posted meanwhile wait for the next frame.
    void Deliver();

    /// Raised for every call the game makes (method, arguments, whether the host served it).
    Event<const std::string&, const std::vector<std::string>&, bool> called;
    /// Raised for every answer delivered (object, method, value, whether it reached a callback).
    Event<const std::string&, const std::string&, const std::string&, bool> answered;

private:
    friend class Host;
    struct Message {
        std::string object, method, value;
    };
    /// Calls every host callback of that name on the object; whether one ran to the end.
    bool DeliverOne(const Message& m);

    std::shared_ptr<HostActivity> activity_;
    std::vector<Message> inbox_;  // guarded by the answer lock (Host.cpp)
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
    /// The host's answer path: a message to a named scene object, delivered in the next frame's
    /// message phase. Safe from any thread; returns false (the answer is dropped) when no game's
    /// host service is running.
    static bool Answer(std::string objectName, std::string method, std::string value);
    /// Answer from the game thread, which also makes the host service when the game has none yet.
    static void SendMessage(const std::string& objectName, const std::string& method, const std::string& value);
    static HostService& service();
    static void Use(std::shared_ptr<HostActivity> backend);
};

}  // namespace engine
