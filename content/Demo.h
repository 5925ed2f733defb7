#pragma once
// The demo game: its scenes, its scripted input track, and a runner that plays
// it headless and keeps a timeline of what happened.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace content {

/// Scene names of the demo, in build order.
inline constexpr const char* kStartScene = "Start";
inline constexpr const char* kLevel1 = "Level1";
inline constexpr const char* kLevel2 = "Level2";

/// Registers the demo's scenes with the current runtime.
void RegisterScenes();

struct DemoOptions {
    int frames = 4000;           ///< Frames to run at most.
    std::uint64_t seed = 12345;  ///< Seed of the runtime's generator.
    float delta = 0.02f;         ///< Seconds per frame.
    bool trace = false;          ///< Print every host call and log line too.
    std::string wavPath;         ///< Write the sound here when set.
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

    /// Whether some entry contains the text.
    bool Has(const std::string& text) const;
    /// Index of the first entry containing the text, -1 if none.
    int IndexOf(const std::string& text) const;
};

/// Plays the demo with its scripted input until the final level is reached and
/// has settled, or the frame limit; writes the timeline to out when given.
DemoResult RunDemo(const DemoOptions& options, std::ostream* out);

}  // namespace content
