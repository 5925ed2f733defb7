#pragma once
// The headless runner: plays the game on its built-in track (content/Track.h)
// and keeps a timeline of what happened, one line per meaningful event.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace content {

struct DemoOptions {
    int frames = 20000;          ///< Frames to run at most.
    std::uint64_t seed = 12345;  ///< Seed of the runtime's generator.
    float delta = 0.02f;         ///< Seconds per frame.
    bool trace = false;          ///< Print every log line too (host calls are always shown).
    std::string wavPath;         ///< Write the sound here when set.
    /// Start in this scene and play only its part of the track, to its exit; empty: the whole game
    /// from the framework's canvas.
    std::string startScene;
    /// The stored settings' file; empty: a fresh file of the run's own, removed at the end.
    std::string settingsPath;
    /// The host activity: "recording" (accepts every call, never answers), "desktop" (serves
    /// nothing) or "java" (the reference host in a Java VM, answering from its own thread).
    std::string host = "recording";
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
    std::string summary;

    /// Whether some entry contains the text.
    bool Has(const std::string& text) const;
    /// Index of the first entry at or after from containing the text, -1 if none.
    int IndexOf(const std::string& text, int from = 0) const;
};

/// Whether the name is a scene the runner can start in.
bool IsScene(const std::string& name);

/// Plays the track until it is done or the frame limit; writes the timeline to out when given.
DemoResult RunDemo(const DemoOptions& options, std::ostream* out);

}  // namespace content
