#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Info, Warning, Error };

/// One line of the engine log, with the frame it was written in.
struct LogLine {
    LogType type = LogType::Info;
    std::string text;
    int frame = 0;
    double time = 0;  ///< Game time in seconds when the line was written.
};

std::string_view LogTypeName(LogType type);

/// The engine log. Lines go to every sink; the runtime installs a stderr sink
/// unless told to stay quiet, and tests capture lines with LogCapture.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogType type, std::string_view text);

    /// Adds a sink; returns a token for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
};

/// Records every log line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    /// Whether some line of this type contains the text.
    bool Contains(std::string_view text, LogType type) const;
    /// Whether some line of any type contains the text.
    bool Contains(std::string_view text) const;
    int Count(LogType type) const;
    /// Lines of this type containing the text.
    int Count(std::string_view text, LogType type) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int token_ = 0;
};

}  // namespace engine
