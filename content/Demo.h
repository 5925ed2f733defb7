#pragma once
// The headless runner: replays the game's built-in input track (a recording
// of the scripted player, content/Track.h) and keeps a timeline of what
// happened, one line per meaningful event.

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Runtime;
}

namespace content {

/// The built-in input track the headless runner replays by default.
std::string BuiltInTrackPath();

struct DemoOptions {
    int frames = 20000;                 ///< Frames to run at most.
    std::optional<std::uint64_t> seed;  ///< Seed of the runtime's generator; unset: the recording's, else 12345.
    float delta = 0.02f;                ///< Seconds per frame of a scripted or live run (a replay has its own).
    bool trace = false;                 ///< Print every log line too (host calls are always shown).
    std::string wavPath;                ///< Write the sound here when set.
    /// Start in this scene and play only its part of the track, to its exit, with the scripted
    /// player; empty: the whole game from the framework's canvas (or the recording's scene).
    std::string startScene;
    /// The stored settings' file; empty: a fresh file of the run's own, removed at the end.
    std::string settingsPath;
    bool scripted = false;   ///< Drive the run with the scripted player instead of a recording.
    std::string replayPath;  ///< The recording to play; empty: the built-in track.
    std::string recordPath;  ///< Record the run's input here when set.
    std::string hashesPath;  ///< Write "frame hash" lines here when set.
    glm::ivec2 screen{0};    ///< Screen size, pixels; 0: the recording's, else 1920 x 1080.
    /// With no settingsPath: keep the stored settings in the user's data folder (a person playing)
    /// instead of a fresh file (a run that must replay the same anywhere).
    bool userSettings = false;
    /// The host activity: "recording" (accepts every call, never answers), "desktop" (serves
    /// nothing) or "java" (the reference host in a Java VM, answering from its own thread).
    std::string host = "recording";
    /// Called once the runtime exists, before the first frame (drawing is off until it attaches a renderer).
    std::function<void(engine::Runtime&)> onStart;
    /// Called after every frame.
    std::function<void()> onFrame;
    bool profile = false;  ///< Measure each frame's phases and print their table at the end.
};

/// Whether this build has the host of that name.
bool HasHost(const std::string& name);

struct TimelineEntry {
    double time = 0;  ///< Real seconds since the start (game time stands while paused).
    int frame = 0;
    std::string what;
};

struct DemoResult {
    std::vector<TimelineEntry> timeline;
    bool reachedGoal = false;  ///< The end screen (whole game), or the next scene (one level).
    std::vector<std::string> levelsReached;
    int deaths = 0;
    int relives = 0;
    int frames = 0;
    int errors = 0;
    int hostCalls = 0;
    std::vector<std::string> errorLines;
    std::vector<std::string> warningLines;
    std::string summary;
    std::string error;                  ///< Why the run could not start or an output failed; empty when fine.
    std::vector<std::uint64_t> hashes;  ///< The game state's hash after every frame.
    std::string profile;                ///< The phase table, when profiled.

    /// Whether some entry contains the text.
    bool Has(const std::string& text) const;
    /// Index of the first entry at or after from containing the text, -1 if none.
    int IndexOf(const std::string& text, int from = 0) const;
};

/// Whether the name is a scene the runner can start in: one of content/build.json.
bool IsScene(const std::string& name);
/// Whether the name is a level: a scene of the build list other than the framework's canvas, the
/// title, the death screen and the end screen.
bool IsLevel(const std::string& name);

/// Plays the recording (or the scripted player) until it is done or the frame
/// limit; writes the timeline to out when given.
DemoResult RunDemo(const DemoOptions& options, std::ostream* out);

}  // namespace content
