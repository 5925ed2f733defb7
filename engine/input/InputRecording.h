#pragma once
// What a player did, frame by frame, as a JSON-lines file: a header line with
// the format's version, the seed, the screen size and the starting scene; one line a frame with
// the frame's real delta, its input events and the notes its source wrote
// into the timeline; an end line with the number of frames. A run is its
// seed, its deltas and its input, so replaying a recording on the same build
// gives the same game.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

struct RecordedFrame {
    float delta = 0;                 ///< Real seconds handed to the frame, before the engine's clamp. (0, 1]
    std::vector<InputEvent> events;  ///< Injected before the frame, in order.
    std::vector<std::string> notes;  ///< Timeline lines the input's source wrote before the frame.

    bool operator==(const RecordedFrame&) const = default;
};

struct InputRecording {
    static constexpr int kVersion = 1;
    static constexpr std::string_view kFormat = "crawlspace-input";

    std::uint64_t seed = 0;
    glm::ivec2 screen{0};  ///< Pixels at the start; Screen events change it later.
    std::string scene;     ///< The scene the run started in; empty: the game's first.
    std::vector<RecordedFrame> frames;
};

/// The lines of the format, without their newline.
std::string FormatRecordingHeader(std::uint64_t seed, glm::ivec2 screen, const std::string& scene = "");
std::string FormatRecordedFrame(const RecordedFrame& frame);
std::string FormatRecordingEnd(std::size_t frames);

/// Reads a whole recording. A truncated, malformed or other-version file gives
/// nothing, with one line in error: "<name>:<line>: <what is wrong>".
std::optional<InputRecording> ParseInputRecording(std::istream& in, std::string_view name, std::string& error);
std::optional<InputRecording> ReadInputRecording(const std::filesystem::path& path, std::string& error);

/// Writes a recording while it happens: the header at Open, a line for every
/// frame, the end line at Close. Write failures are kept and reported by Close.
class InputRecordingWriter {
public:
    InputRecordingWriter() = default;
    ~InputRecordingWriter();
    InputRecordingWriter(const InputRecordingWriter&) = delete;
    InputRecordingWriter& operator=(const InputRecordingWriter&) = delete;

    /// Makes (or truncates) the file and writes the header; false with the reason in error.
    bool Open(const std::filesystem::path& path, std::uint64_t seed, glm::ivec2 screen, const std::string& scene,
              std::string& error);
    void Write(const RecordedFrame& frame);
    /// Writes the end line and closes; false with the reason when anything failed to reach the file.
    bool Close(std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    std::size_t frames() const { return frames_; }

private:
    void Put(const std::string& line);

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::size_t frames_ = 0;
    int error_ = 0;  ///< errno of the first failed write, 0 when none.
    bool failed_ = false;
};

}  // namespace engine
