#pragma once
// Misuse reported softly: a logged error and the call gives up, never a crash.
// ENGINE_FAIL_IF is for one call's bad argument; LogOnce is for a component
// whose set-up is wrong and whose per-frame step would otherwise say so every frame.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class Object;

/// "<Type> on '<object>'", the way every component names itself in the log.
std::string Describe(const Object& object);

/// The problems one component has reported, each once: a line
/// "<Type> on '<object>': <text>" the first time, then silence until the
/// problem is cleared (its cause mended), so the next fault is heard again.
/// Problems are told apart by their text unless a key is given.
class LogOnce {
public:
    /// Writes the line unless this problem was already said; returns whether it wrote.
    bool Say(const Object& who, std::string_view text, LogType type = LogType::Error) {
        return SayKeyed(who, text, text, type);
    }
    bool SayKeyed(const Object& who, std::string_view key, std::string_view text, LogType type = LogType::Error);
    /// Says text while faulty (once); forgets it when not, so a later fault is said again. Returns faulty.
    bool Check(bool faulty, const Object& who, std::string_view text, LogType type = LogType::Error) {
        return CheckKeyed(faulty, who, text, text, type);
    }
    bool CheckKeyed(bool faulty, const Object& who, std::string_view key, std::string_view text,
                    LogType type = LogType::Error);
    /// Forgets one problem, or all of them.
    void Clear(std::string_view key);
    void Clear() { said_.clear(); }
    bool Said(std::string_view key) const;
    bool SaidAny() const { return !said_.empty(); }

private:
    std::vector<std::string> said_;  // a component has a handful of problems at most
};

}  // namespace engine

/// Logs "<message>" as an error and returns from the calling function when the condition holds.
#define ENGINE_FAIL_IF(condition, message) \
    do {                                   \
        if (condition) {                   \
            ::engine::Log::Error(message); \
            return;                        \
        }                                  \
    } while (false)

/// As ENGINE_FAIL_IF, returning value.
#define ENGINE_FAIL_IF_V(condition, value, message) \
    do {                                            \
        if (condition) {                            \
            ::engine::Log::Error(message);          \
            return value;                           \
        }                                           \
    } while (false)
