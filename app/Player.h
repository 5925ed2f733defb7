#pragma once
// The desktop player: `crawlspace play` opens a window and plays the game in
// real time, the engine's frame and fixed steps driven by the real clock, with
// the desktop's controls mapped onto the game's on-screen ones and the sound
// going out through the audio device. It can record what the player did and
// replay a recording in the window.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/Session.h"

#include "app/DesktopControls.h"

namespace app {

class SdlAudioBackend;
class SdlWindowContext;

struct PlayOptions {
    int width = 1280;  ///< Window size, pixels. [160, 16384]
    int height = 720;
    bool fullscreen = false;
    std::optional<std::uint64_t> seed;  ///< Unset: the recording's, else 12345.
    bool scripted = false;              ///< The scripted player plays instead of the person at the keyboard.
    std::string replayPath;             ///< Plays a recording in the window; the controls are not read.
    std::string recordPath;
    std::string hashesPath;
    bool stats = false;          ///< Print frame times and audio underruns at the end.
    double seconds = 0;          ///< Close after this much real time; 0: when the window is closed.
    int frames = 0;              ///< Close after this many frames; 0: no limit.
    std::string screenshotPath;  ///< Write the window's last picture here (PNG) at the end.
    bool timeline = true;        ///< Print the timeline on standard output.
    std::string startScene;      ///< Start in this scene; empty: the game's first (a replay: the recording's).
};

/// How the frames went: each frame's work (events, the game's frame, drawing,
/// presenting) and the interval between frame starts, in milliseconds.
struct FrameStats {
    std::vector<float> workMs, intervalMs;
    struct Summary {
        float p50 = 0, p99 = 0, worst = 0;
    };
    static Summary Summarise(std::vector<float> ms);
};

class Player {
public:
    /// Opens the window, the context, the sound and the game. nullptr with a
    /// one-line reason when there is no display, no window or no OpenGL ES 3.0
    /// context (noDisplay is then set), or a file cannot be read or made.
    static std::unique_ptr<Player> Open(const PlayOptions& options, std::ostream* out, std::string& error,
                                        bool& noDisplay);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    /// One frame: the window's events, the controls, the game's frame and its
    /// picture, then waiting for the display (or the frame cap, or the
    /// recording's pace). False once the window was closed or the run is over.
    bool Frame();
    /// Ends the run (summary, recording, hashes, screenshot) and returns it.
    content::DemoResult Close();

    content::Session& session() { return *session_; }
    SDL_Window* window() { return window_; }
    SdlWindowContext& context() { return *context_; }
    /// The sound device, nullptr when none could be opened (the game then plays silent).
    SdlAudioBackend* audio() { return audio_; }
    const FrameStats& stats() const { return stats_; }
    /// The stats as --stats prints them, one line each.
    std::string StatsText() const;

private:
    Player(const PlayOptions& options) : options_(options) {}
    void HandleEvents();
    void Resized();

    PlayOptions options_;
    SDL_Window* window_ = nullptr;
    bool ownsSdl_ = false;
    SdlWindowContext* context_ = nullptr;  // owned by the renderer, which the session's runtime owns
    SdlAudioBackend* audio_ = nullptr;     // owned by the audio service
    std::unique_ptr<content::Session> session_;
    std::unique_ptr<DesktopControls> controls_;
    FrameStats stats_;
    std::uint64_t started_ = 0, lastStart_ = 0;
    double replayClock_ = 0;
    bool quit_ = false;
    bool closed_ = false;
    int framesRun_ = 0;
};

/// `crawlspace play ...`: argv[0] is "play". Returns the process's exit code.
int PlayMain(int argc, char** argv);

}  // namespace app
