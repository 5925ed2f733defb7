#pragma once
// The bridge to the host activity that runs the game on the phone. The game
// calls public host methods by name with zero to three strings and reads no
// result; the host answers later by a message to a named scene object.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

/// Raised when the host cannot serve a call (no such method, no activity, not on the phone).
class HostCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A host activity back end.
class HostActivity {
public:
    virtual ~HostActivity() = default;
    /// Invokes the host method with 0-3 string arguments; throws HostCallError when it cannot.
    virtual void Invoke(const std::string& method, const std::vector<std::string>& args) = 0;
    /// Shown in logs and the timeline.
    virtual std::string name() const = 0;

    void Call(const std::string& method) { Invoke(method, {}); }
    void Call(const std::string& method, const std::string& a) { Invoke(method, {a}); }
    void Call(const std::string& method, const std::string& a, const std::string& b) { Invoke(method, {a, b}); }
    void Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) {
        Invoke(method, {a, b, c});
    }
};

/// The desktop: there is no host activity, so every call fails as it does off the phone.
class DesktopHost : public HostActivity {
public:
    void Invoke(const std::string& method, const std::vector<std::string>& args) override;
    std::string name() const override { return "desktop"; }
};

/// Records every call in order; accepts them (or fails them like the desktop when told to)
/// and can answer later through the host's message path.
class RecordingHost : public HostActivity {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
        int frame = 0;
        double time = 0;
    };
    void Invoke(const std::string& method, const std::vector<std::string>& args) override;
    std::string name() const override { return "recording"; }

    const std::vector<Call>& calls() const { return calls_; }
    /// Method names in call order.
    std::vector<std::string> methods() const;
    int Count(const std::string& method) const;
    void Clear() { calls_.clear(); }
    /// When true every call is recorded and then fails with HostCallError.
    bool failCalls = false;
    /// Answers the last three-argument call of this method with its own callback object and method.
    bool AnswerLast(const std::string& method, const std::string& value);

private:
    std::vector<Call> calls_;
};

}  // namespace engine
