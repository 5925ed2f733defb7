/*
 * Implements two back ends that reach no real host: one refuses each call, the other keeps a list
 * of calls that can be counted and answered. An answer goes through Host::SendMessage, so it is
 * queued and delivered later like one from a real host.
 */
#include "engine/host/HostActivity.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/host/Host.h"

namespace engine {

void DesktopHost::Invoke(const std::string& method, const std::vector<std::string>&) {
    throw HostCallError("no host activity on this platform to call '" + method + "'");
}

void RecordingHost::Invoke(const std::string& method, const std::vector<std::string>& args) {
    Call c{method, args, 0, 0};
    // With no runtime the call is still recorded, at frame 0 and time 0.
    if (Runtime* rt = Runtime::Current()) {
        c.frame = rt->time().frameCount;
        c.time = rt->time().time;
    }
    calls_.push_back(std::move(c));
    if (failCalls) throw HostCallError("the recording host refuses '" + method + "'");
}

std::vector<std::string> RecordingHost::methods() const {
    std::vector<std::string> out;
    for (auto& c : calls_) out.push_back(c.method);
    return out;
}

int RecordingHost::Count(const std::string& method) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

bool RecordingHost::AnswerLast(const std::string& method, const std::string& value) {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        // The first two arguments are used as the callback's object and method, so newer calls
        // with fewer are passed over.
        if (it->method == method && it->args.size() >= 2) {
            Host::SendMessage(it->args[0], it->args[1], value);
            return true;
        }
    }
    return false;
}

}  // namespace engine
