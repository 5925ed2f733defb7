#pragma once
// One run of the demo game, whoever drives it: the headless runner ticks it
// with a fixed delta, the desktop player with the real clock. The input comes
// from the caller (live), the scripted player or a recording; the session can
// record it, hash the game state every frame and keeps the timeline.

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "content/Demo.h"
#include "engine/input/InputRecording.h"

namespace engine {
class LogCapture;
class WavWriterBackend;
class Runtime;
}  // namespace engine

namespace content {

class Timeline;
class TrackPlayer;
class Watcher;
struct ScratchSettings;

/// Where a session's input comes from.
enum class InputSource {
    Live,      ///< The caller injects into runtime().input() before each Frame.
    Scripted,  ///< The scripted player on the built-in track (content/Track.h).
    Replay,    ///< A recording (DemoOptions::replayPath, else the built-in track).
};

class Session {
public:
    /// Starts the runtime and loads the start scene. A replay file that cannot
    /// be read, or an output that cannot be made, leaves the session failed:
    /// ok() is false and error() says why in one line.
    Session(const DemoOptions& options, InputSource source, std::ostream* out);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    engine::Runtime& runtime() { return *runtime_; }
    InputSource source() const { return source_; }
    /// The recording being replayed, when replaying.
    const engine::InputRecording* replay() const { return replay_ ? &*replay_ : nullptr; }
    /// Frames run so far.
    int frames() const { return frames_; }

    /// The screen changed size (a live window): applied now and recorded.
    void Resize(int width, int height);

    /// Runs one frame of delta real seconds (a replay uses the file's delta
    /// instead). Returns false, without running a frame, once the run is over:
    /// the script or the recording has ended, or the frame limit is reached.
    bool Frame(float delta);
    /// The real delta the next replayed frame will use; 0 when not replaying or at its end.
    float NextReplayDelta() const;

    /// Ends the run: writes the summary, closes the recording and the hashes.
    DemoResult Finish();

private:
    void Note(const std::string& line);
    bool Over() const;

    DemoOptions options_;
    InputSource source_;
    std::ostream* out_;
    std::string error_;
    DemoResult result_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::LogCapture> errors_;
    std::unique_ptr<Timeline> timeline_;
    std::unique_ptr<Watcher> watcher_;
    engine::WavWriterBackend* wav_ = nullptr;  ///< Owned by the audio service, which outlives the run.
    std::unique_ptr<TrackPlayer> script_;
    std::unique_ptr<ScratchSettings> scratch_;  ///< The run's own settings file unless one was given.
    std::string goal_;
    bool sawDeath_ = false;
    std::optional<engine::InputRecording> replay_;
    std::size_t replayAt_ = 0;
    bool scriptOver_ = false;
    engine::InputRecordingWriter recorder_;
    engine::RecordedFrame pending_;  ///< What the coming frame's input did, for the recording.
    std::ofstream hashes_;
    int traceSink_ = 0;
    int frames_ = 0;
    bool finished_ = false;
};

}  // namespace content
