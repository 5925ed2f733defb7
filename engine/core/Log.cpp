/*
 * Stamps each message with the current frame and game time and hands it to every sink, in the
 * order the sinks were added. The sinks sit in one process-wide list, and each has a token that is
 * the only way to remove it. LogCapture is such a sink bound to an object's lifetime: it registers
 * on construction, removes itself on destruction, and its search functions read the lines gathered
 * since then or since the last Clear.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
struct SinkEntry {
    int token;
    Log::Sink sink;
};
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int g_nextToken = 1;
}  // namespace

std::string_view LogTypeName(LogType type) {
    switch (type) {
        case LogType::Info: return "Info";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
    }
    return "Info";
}

void Log::Info(std::string_view text) { Write(LogType::Info, text); }
void Log::Warning(std::string_view text) { Write(LogType::Warning, text); }
void Log::Error(std::string_view text) { Write(LogType::Error, text); }

void Log::Write(LogType type, std::string_view text) {
    // Frame and time stay 0 when no runtime is current.
    LogLine line{type, std::string(text), 0, 0};
    if (Runtime* rt = Runtime::Current()) {
        line.frame = rt->time().frameCount;
        line.time = rt->time().time;
    }
    // A sink may add or remove sinks; iterate over a snapshot.
    auto snapshot = Sinks();
    // Because of the copy, a sink added by another sink first receives the next line, and one
    // removed meanwhile still gets this one.
    for (auto& entry : snapshot) entry.sink(line);
}

int Log::AddSink(Sink sink) {
    int token = g_nextToken++;
    Sinks().push_back({token, std::move(sink)});
    return token;
}

void Log::RemoveSink(int token) {
    auto& sinks = Sinks();
    // Tokens are not reused, so removing an unknown or already removed token changes nothing.
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [token](const SinkEntry& e) { return e.token == token; }),
                sinks.end());
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why a capture can't be copied.
    token_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(token_); }

bool LogCapture::Contains(std::string_view text, LogType type) const { return Count(text, type) > 0; }

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

int LogCapture::Count(LogType type) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.type == type; }));
}

int LogCapture::Count(std::string_view text, LogType type) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.type == type && l.text.find(text) != std::string::npos;
    }));
}

}  // namespace engine
