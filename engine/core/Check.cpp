/*
 * Names components for the log and remembers which problem keys have been reported. SayKeyed adds
 * a key and Clear removes it; CheckKeyed picks between them by the current state of the fault.
 */
#include "engine/core/Check.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace engine {

std::string Describe(const Object& object) { return std::string(object.TypeName()) + " on '" + object.name() + "'"; }

bool LogOnce::SayKeyed(const Object& who, std::string_view key, std::string_view text, LogType type) {
    if (Said(key)) return false;
    said_.emplace_back(key);
    Log::Write(type, Describe(who) + ": " + std::string(text));
    return true;
}

// For one key, calls with true, true, false, true log on the first and the fourth.
bool LogOnce::CheckKeyed(bool faulty, const Object& who, std::string_view key, std::string_view text, LogType type) {
    if (faulty) SayKeyed(who, key, text, type);
    else Clear(key);
    return faulty;
}

void LogOnce::Clear(std::string_view key) { said_.erase(std::remove(said_.begin(), said_.end(), key), said_.end()); }

bool LogOnce::Said(std::string_view key) const { return std::find(said_.begin(), said_.end(), key) != said_.end(); }

}  // namespace engine
