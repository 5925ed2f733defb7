#pragma once
// The demo game: its scenes, its scripted input track, and a runner that plays
// it headless and keeps a timeline of what happened.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace content {

/// Scene names of the demo, in build order.
inline constexpr const char* kStartScene = "Start";
inline constexpr const char* kLevel1 = "Level1";
inline constexpr const char* kLevel2 = "Level2";

/// Registers the demo's scenes with the current runtime.
void RegisterScenes();

/// The built-in input track the headless runner plays by default.
std::string BuiltInTrackPath();

struct DemoOptions {
    int frames = 4000;                  ///< Frames to run at most.
    std::optional<std::uint64_t> seed;  ///< Seed of the runtime's generator; unset: the recording's, else 12345.
    float delta = 0.02f;                ///< Seconds per frame of a scripted or live run (a replay has its own).
    bool trace = false;                 ///< Print every host call and log line too.
    std::string wavPath;                ///< Write the sound here when set.
    bool scripted = false;              ///< Drive the run with the scripted player instead of a recording.
    std::string replayPath;             ///< The recording to play; empty: the built-in track.
    std::string recordPath;             ///< Record the run's input here when set.
    std::string hashesPath;             ///< Write "frame hash" lines here when set.
    glm::ivec2 screen{0};               ///< Screen size, pixels; 0: the recording's, else 1920 x 1080.
};

struct TimelineEntry {
    double time = 0;
    int frame = 0;
    std::string what;
};

struct DemoResult {
    std::vector<TimelineEntry> timeline;
    bool reachedFinalLevel = false;
    int frames = 0;
    int errors = 0;
    int hostCalls = 0;
    std::string summary;
    std::string error;                  ///< Why the run could not start or its outputs failed; empty when fine.
    std::vector<std::uint64_t> hashes;  ///< The game state's hash after every frame.

    /// Whether some entry contains the text.
    bool Has(const std::string& text) const;
    /// Index of the first entry containing the text, -1 if none.
    int IndexOf(const std::string& text) const;
};

/// Plays the demo headless on its recording (or the scripted player) until the
/// input ends or the frame limit; writes the timeline to out when given.
DemoResult RunDemo(const DemoOptions& options, std::ostream* out);

}  // namespace content
