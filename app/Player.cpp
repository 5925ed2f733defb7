/*
 * Runs the game in an SDL window in real time, from command line to exit code. PlayMain parses the
 * options, opens a Player, calls Frame until it returns false, then Close and, if asked,
 * StatsText. Open builds in a fixed order: SDL, window, GL context, session, renderer, sound,
 * controls; the destructor lets go of what uses the window before the window itself. Frame reads
 * events, passes the elapsed time to the session, records timings and waits. The session's input
 * source, chosen once in Open, decides whether the controls are read and how frames are paced.
 */
#include "app/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>
#include <string_view>

#include "engine/audio/AudioService.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/gl/GlFrameRenderer.h"
#include "engine/rendering/RenderService.h"

#include "app/SdlAudioBackend.h"
#include "app/SdlWindowContext.h"

namespace app {

namespace {

constexpr double kFallbackFrameSeconds = 1.0 / 60.0;  // the frame cap where the driver gives no vsync

// Takes performance counter ticks, with from no later than to: the subtraction is unsigned and
// would wrap to a huge time.
double Seconds(std::uint64_t from, std::uint64_t to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Looks only at the environment, so it works before SDL starts; a variable set to empty text
// counts as unset.
bool HasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

// Nearest-rank percentiles, on a copy so that sorting leaves the caller's frame order alone; no
// frames give zeros. With 10 values p50 is ceil(5.0) - 1 = index 4 and p99 is ceil(9.9) - 1 =
// index 9, the same as worst. The two can differ only from 100 values on.
FrameStats::Summary FrameStats::Summarise(std::vector<float> ms) {
    Summary s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    // The rank is at least 1, because ms is not empty and q is above 0, so the index cannot fall
    // below 0.
    auto at = [&](double q) { return ms[static_cast<std::size_t>(std::ceil(q * static_cast<double>(ms.size()))) - 1]; };
    s.p50 = at(0.5);
    s.p99 = at(0.99);
    s.worst = ms.back();
    return s;
}

std::unique_ptr<Player> Player::Open(const PlayOptions& options, std::ostream* out, std::string& error,
                                     bool& noDisplay) {
    noDisplay = false;
    if (!HasDisplay()) {
        noDisplay = true;
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    // From here an early return runs the destructor, which destroys the window only if window_ is
    // set and quits SDL only if ownsSdl_ is.
    std::unique_ptr<Player> player(new Player(options));
    // Touches are touches and the mouse is the mouse: SDL is not to fake one from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL by default asks an X11 window manager to suspend compositing for its windows; 0 leaves
    // it on. The hint must be set before the window is created.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        noDisplay = true;
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        // ownsSdl_ is still false, so the destructor will not quit SDL; whatever did start is shut
        // down here.
        SDL_Quit();
        return nullptr;
    }
    player->ownsSdl_ = true;
    // These attributes affect windows and contexts created afterwards, so they come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own framebuffers
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    // This kind of fullscreen takes the desktop's size, so the game's screen comes from the
    // drawable size below, not from width and height.
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    player->window_ = SDL_CreateWindow("Crawlspace", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                       options.height, flags);
    if (!player->window_) {
        noDisplay = true;
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    auto context = SdlWindowContext::Create(player->window_, error);
    if (!context) {
        noDisplay = true;  // a window that cannot draw is no better than none: the runner needs neither
        return nullptr;
    }
    // A plain pointer, because ownership moves to the renderer further down; it must not be used
    // once the session is gone.
    player->context_ = context.get();

    content::DemoOptions demo;
    // 0 means no limit, which the session gets as the largest int.
    demo.frames = options.frames > 0 ? options.frames : std::numeric_limits<int>::max();
    demo.seed = options.seed;
    demo.replayPath = options.replayPath;
    demo.recordPath = options.recordPath;
    demo.hashesPath = options.hashesPath;
    demo.startScene = options.startScene;
    // A person's settings are kept between runs; a recorded or replayed run starts from fresh ones,
    // so it replays the same anywhere.
    demo.userSettings = options.recordPath.empty() && options.replayPath.empty();
    const glm::ivec2 drawable = context->DrawableSize();
    demo.screen = drawable;
    // A replay path wins over scripted, and live input is what remains when neither is given.
    const auto source = !options.replayPath.empty() ? content::InputSource::Replay
                        : options.scripted          ? content::InputSource::Scripted
                                                    : content::InputSource::Live;
    player->session_ = std::make_unique<content::Session>(demo, source, options.timeline ? out : nullptr);
    if (!player->session_->ok()) {
        error = player->session_->error();
        return nullptr;
    }
    engine::Runtime& runtime = player->session_->runtime();
    runtime.GetService<engine::RenderService>().renderer(std::make_unique<engine::GlFrameRenderer>(std::move(context)));

    auto audio = std::make_unique<SdlAudioBackend>();
    // Taken before the move and kept only if the backend was accepted, so StatsText sees nullptr
    // when there is no sound.
    SdlAudioBackend* device = audio.get();
    if (runtime.GetService<engine::AudioService>().SetBackend(std::move(audio))) {
        player->audio_ = device;
    } else {
        std::fprintf(stderr, "crawlspace play: no sound (%s); the game plays on silent\n", SDL_GetError());
        runtime.GetService<engine::AudioService>().SetBackend(nullptr);
    }

    DesktopControls::Window hooks;
    // The hook captures the window pointer, not the player; the destructor drops controls_ before
    // it destroys the window.
    SDL_Window* window = player->window_;
    hooks.toggleFullscreen = [window] {
        // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this is true
        // for either kind of fullscreen.
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    };
    hooks.relativeMouse = [](bool on) { SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE); };
    player->controls_ = std::make_unique<DesktopControls>(runtime.input(), std::move(hooks));
    // Needs the context, session and controls in place; it gives the controls their first sizes
    // before any event is handled.
    player->Resized();
    // The clock starts after the setup, so loading time does not count towards --seconds.
    player->started_ = player->lastStart_ = SDL_GetPerformanceCounter();
    return player;
}

// The controls were built on the runtime's input, so they go before the session. Close does not
// repeat the screenshot if PlayMain has already called it.
Player::~Player() {
    Close();
    controls_.reset();
    session_.reset();  // the runtime goes with the renderer and the context, before the window
    if (window_) SDL_DestroyWindow(window_);
    if (ownsSdl_) SDL_Quit();
}

// The controls need both sizes, because SDL reports the mouse in window coordinates while the game
// lays out in pixels: a 1280x720 window may have 2560x1440 of them.
void Player::Resized() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const glm::ivec2 drawable = context_->DrawableSize();
    controls_->Resize({w, h}, drawable);
    // The window's size is the screen the interface lays out for; a replay keeps the recording's.
    if (session_->source() != content::InputSource::Replay) session_->Resize(drawable.x, drawable.y);
}

// Drains the queue in every mode, so closing and resizing also work during a replay or a scripted
// run.
void Player::HandleEvents() {
    const bool live = session_->source() == content::InputSource::Live;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            quit_ = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized();
            // Once focus is lost the key-up may go to another window, and a held key would stay
            // pressed.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && live) controls_->ReleaseAll();
            continue;
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !live) {
            controls_->Handle(e);  // fullscreen works while watching a replay too
            continue;
        }
        if (live) controls_->Handle(e);
    }
}

// The limits are checked before the session steps: with --frames 3, a fourth call returns false
// without starting another game frame.
bool Player::Frame() {
    if (closed_ || quit_) return false;
    const std::uint64_t start = SDL_GetPerformanceCounter();
    // Measured from start to start, so it covers the previous frame's work and its wait.
    const double interval = Seconds(lastStart_, start);
    lastStart_ = start;
    HandleEvents();
    if (quit_) return false;
    if (options_.seconds > 0 && Seconds(started_, start) >= options_.seconds) return false;

    float delta = static_cast<float>(interval);
    // Comes after HandleEvents and before the session's frame, so keys pressed since the last
    // frame act in this one.
    if (session_->source() == content::InputSource::Live) controls_->Update(delta);
    if (framesRun_ == 0) delta = static_cast<float>(kFallbackFrameSeconds);  // nothing has been waited for yet
    if (options_.frames > 0 && framesRun_ >= options_.frames) return false;
    if (!session_->Frame(delta)) return false;
    ++framesRun_;
    // Taken before the pacing delay, which therefore shows up in intervalMs but not in workMs.
    const std::uint64_t done = SDL_GetPerformanceCounter();
    stats_.workMs.push_back(static_cast<float>(Seconds(start, done) * 1000.0));
    // The first interval reaches back to Open rather than to a frame, so it is left out: 100
    // frames give 99 intervals.
    if (framesRun_ > 1) stats_.intervalMs.push_back(static_cast<float>(interval * 1000.0));

    // Pace the next frame: a replay at the speed it was recorded, else the display's
    // vsync, else a cap, so the loop does not spin a core for frames nobody sees.
    double target = 0;
    if (const content::InputSource source = session_->source(); source == content::InputSource::Replay) {
        target = session_->NextReplayDelta();
    } else if (!context_->vsync()) {
        target = kFallbackFrameSeconds;
    }
    // Measured again so that only the remainder is waited for. A target of 1/60 s with 5.2 ms
    // spent leaves 11.47 ms, which the cast cuts to 11; a frame already past its target gets no
    // delay.
    const double spent = Seconds(start, SDL_GetPerformanceCounter());
    if (target > spent) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
    return true;
}

// Only the first call with a session writes the screenshot; later ones just return what Finish
// gives. Without a session, as when the window could not be opened, the result is a default one.
content::DemoResult Player::Close() {
    if (closed_ || !session_) return session_ ? session_->Finish() : content::DemoResult{};
    closed_ = true;
    if (!options_.screenshotPath.empty()) {
        // One more picture of the game as it stands, read back from the back buffer.
        context_->CaptureNextFrame();
        session_->runtime().GetService<engine::RenderService>().RenderFrame();
        if (const engine::RenderTarget* shot = context_->captured(); !shot || !shot->SavePng(options_.screenshotPath))
            std::fprintf(stderr, "crawlspace play: the screenshot could not be written to %s\n",
                         options_.screenshotPath.c_str());
    }
    return session_->Finish();
}

// May be called after Close, because the context and the sound backend live until the destructor
// drops the session.
std::string Player::StatsText() const {
    const auto work = FrameStats::Summarise(stats_.workMs);
    const auto interval = FrameStats::Summarise(stats_.intervalMs);
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(2);
    s << "stats: " << stats_.workMs.size() << " frames; frame work p50 " << work.p50 << " ms, p99 " << work.p99
      << " ms, worst " << work.worst << " ms; frame interval p50 " << interval.p50 << " ms, p99 " << interval.p99
      << " ms, worst " << interval.worst << " ms\n";
    s << "stats: drawing on " << context_->Describe() << "\n";
    if (audio_)
        s << "stats: sound on SDL's " << audio_->driver() << " driver at " << audio_->sampleRate()
          << " Hz, device buffer " << audio_->deviceBufferFrames() << " frames; " << audio_->underruns()
          << " underruns, " << audio_->dropped() << " frames dropped\n";
    else s << "stats: no sound device\n";
    return s.str();
}

// ---- the command line of `crawlspace play` ----

namespace {

void PrintPlayHelp() {
    std::printf(
        "usage: crawlspace play [options]\n"
        "\n"
        "Opens a window and plays the game in real time, with the phone's on-screen\n"
        "controls reachable from the keyboard, the mouse, a touch screen and a game\n"
        "controller. Without a display it says so and exits with code 2; the headless\n"
        "runner (crawlspace, without 'play') needs none.\n"
        "\n"
        "controls:\n%s"
        "\n"
        "options:\n"
        "  --width W         window width in pixels (default 1280)\n"
        "  --height H        window height in pixels (default 720)\n"
        "  --fullscreen      start in fullscreen (F11 switches)\n"
        "  --scene NAME      start in that scene (Level1 ... Level4)\n"
        "  --seed S          seed of the game's random generator (default: the recording's, else 12345)\n"
        "  --record PATH     record what you do (JSON lines) to replay it later, here or headless\n"
        "  --replay PATH     play a recording back in the window (the controls are not read)\n"
        "  --scripted        let the scripted player play\n"
        "  --hashes PATH     write the game state's hash after every frame ('frame hash')\n"
        "  --stats           print frame times (p50, p99, worst) and audio underruns at the end\n"
        "  --seconds S       close after S seconds\n"
        "  --frames N        close after N frames\n"
        "  --screenshot PATH write the window's last picture as a PNG file at the end\n"
        "  --quiet           do not print the timeline\n"
        "  --help            show this text\n",
        DesktopControls::MappingText());
}

// Accepts text only if strtoll used all of it: 640px stops at the p, and empty text is refused.
// Overflow is reported through errno, which is cleared first so that an older error is not
// mistaken for one. out is written even when the result is false.
bool Whole(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return *text && end && *end == '\0' && errno == 0 && out >= lo && out <= hi;
}

}  // namespace

// Returns 0 after a normal run or --help, 2 when the options are wrong or the player cannot open,
// and 3 when the finished run reports an error.
int PlayMain(int argc, char** argv) {
    PlayOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves i onto the value, so the loop's own step then passes it. Exiting at once leaves
        // nothing to close, as no player exists yet.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "crawlspace play: %s needs a value (try crawlspace play --help)\n", argv[i]);
                std::exit(2);
            }
            return argv[++i];
        };
        auto whole = [&](long long lo, long long hi) {
            long long n = 0;
            // Saved before value() moves i, so the message names the option and not its value.
            const char* name = argv[i];
            if (!Whole(value(), lo, hi, n)) {
                std::fprintf(stderr, "crawlspace play: %s takes a whole number from %lld to %lld\n", name, lo, hi);
                std::exit(2);
            }
            return n;
        };
        if (arg == "--help" || arg == "-h") {
            PrintPlayHelp();
            return 0;
        } else if (arg == "--width") {
            options.width = static_cast<int>(whole(160, 16384));
        } else if (arg == "--height") {
            options.height = static_cast<int>(whole(120, 16384));
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--scene") {
            options.startScene = value();
            if (!content::IsScene(options.startScene)) {
                std::fprintf(stderr, "crawlspace play: no scene named '%s'\n", options.startScene.c_str());
                return 2;
            }
        } else if (arg == "--seed") {
            // The number is parsed as signed, so the largest seed accepted is 9223372036854775807.
            options.seed = static_cast<std::uint64_t>(whole(0, std::numeric_limits<long long>::max()));
        } else if (arg == "--record") {
            options.recordPath = value();
        } else if (arg == "--replay") {
            options.replayPath = value();
        } else if (arg == "--scripted") {
            options.scripted = true;
        } else if (arg == "--hashes") {
            options.hashesPath = value();
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--seconds") {
            options.seconds = static_cast<double>(whole(1, 86400));
        } else if (arg == "--frames") {
            options.frames = static_cast<int>(whole(1, 10'000'000));
        } else if (arg == "--screenshot") {
            options.screenshotPath = value();
        } else if (arg == "--quiet") {
            options.timeline = false;
        } else {
            std::fprintf(stderr, "crawlspace play: unknown option '%s' (try crawlspace play --help)\n", argv[i]);
            return 2;
        }
    }
    // Checked after the loop, so the order in which the options were given does not matter.
    if ((options.scripted || !options.startScene.empty()) && !options.replayPath.empty()) {
        std::fprintf(stderr,
                     "crawlspace play: --replay plays a recording, which brings its own scene and input; "
                     "--scripted and --scene do not go with it\n");
        return 2;
    }
    std::string error;
    bool noDisplay = false;
    auto player = Player::Open(options, &std::cout, error, noDisplay);
    if (!player) {
        if (noDisplay)
            std::fprintf(stderr, "crawlspace play: %s; the headless runner plays without one: crawlspace --help\n",
                         error.c_str());
        else std::fprintf(stderr, "crawlspace play: %s\n", error.c_str());
        return 2;
    }
    while (player->Frame()) {}
    // Ends the run while the player still exists, so StatsText can still ask its context and sound
    // device.
    const content::DemoResult result = player->Close();
    if (options.stats) std::cout << player->StatsText();
    // Flushed before an error goes to stderr, so the two keep their order on a shared terminal.
    std::cout.flush();
    if (!result.error.empty()) {
        std::fprintf(stderr, "crawlspace play: %s\n", result.error.c_str());
        return 3;
    }
    return 0;
}

}  // namespace app
