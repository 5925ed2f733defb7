#include "content/Session.h"

#include <iomanip>
#include <sstream>

#include "content/ScriptedTrack.h"
#include "content/StateHash.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/WavWriterBackend.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/host/Host.h"
#include "engine/rendering/RenderService.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadFader.h"
#include "game/effects/FlashLight.h"
#include "game/player/PlayerMovement.h"

namespace content {

using namespace engine;

std::string BuiltInTrackPath() { return std::string(CRAWLSPACE_CONTENT_DIR) + "/tracks/Demo.jsonl"; }

namespace {
constexpr std::uint64_t kDefaultSeed = 12345;
}  // namespace

namespace {
const char* StateName(game::PlayerMovement::MoveState s) {
    switch (s) {
        case game::PlayerMovement::MoveState::walking: return "walking";
        case game::PlayerMovement::MoveState::sliding: return "sliding";
        case game::PlayerMovement::MoveState::crawling: return "crawling";
    }
    return "walking";
}

}  // namespace

/// Collects what happened, with the frame and time, and prints it as it comes.
class Timeline final {
public:
    Timeline(DemoResult& result, std::ostream* out) : result_(result), out_(out) {}

    void Add(const std::string& what) {
        if (closed) return;
        TimelineEntry e{Time::timeAsDouble(), Time::frameCount(), what};
        if (out_) {
            char stamp[48];
            std::snprintf(stamp, sizeof stamp, "%8.2fs  #%-5d ", e.time, e.frame);
            *out_ << stamp << what << '\n';
        }
        result_.timeline.push_back(std::move(e));
    }

    bool closed = false;  ///< Set once the run is over: shutting the runtime down is not part of it.

private:
    DemoResult& result_;
    std::ostream* out_;
};

/// Watches the game each frame and writes its changes into the timeline.
class Watcher final {
public:
    explicit Watcher(Timeline& t) : timeline_(t) {}

    int fades = 0;
    bool reached = false;  ///< The final level has been fully loaded.

    void Observe() {
        if (auto* player = FindObjectOfType<game::PlayerMovement>()) {
            auto state = player->currentState();
            if (!playerSeen_ || state != lastState_) {
                timeline_.Add(std::string("player: ") + (playerSeen_ ? StateName(lastState_) + std::string(" -> ") : "") +
                              StateName(state));
                lastState_ = state;
                playerSeen_ = true;
            }
            if (player->isPulling() != lastPulling_) {
                timeline_.Add(player->isPulling() ? "player: pull" : "player: pull released");
                lastPulling_ = player->isPulling();
            }
        }
        if (auto* light = FindObjectOfType<game::FlashLight>()) {
            if (light->toggle() != lastToggle_) {
                timeline_.Add(std::string("flashlight: switched ") + (light->toggle() ? "on" : "off"));
                lastToggle_ = light->toggle();
            }
            if (light->isPowered() != lastPowered_) {
                timeline_.Add(std::string("flashlight: power ") + (light->isPowered() ? "restored" : "cut"));
                lastPowered_ = light->isPowered();
            }
        }
        if (auto* fader = FindObjectOfType<game::LoadFader>(true)) {
            float a = fader->alpha();
            if (!faderSeen_) {
                faderSeen_ = true;
                lastAlpha_ = a;
                std::ostringstream first;
                first << std::fixed << std::setprecision(2) << "fader: opacity " << a;
                timeline_.Add(first.str());
            }
            int trend = a > lastAlpha_ + 1e-4f ? 1 : (a < lastAlpha_ - 1e-4f ? -1 : 0);
            if (trend != lastTrend_) {
                std::ostringstream s;
                s << std::fixed << std::setprecision(2);
                if (trend > 0) s << "fader: fading out from " << lastAlpha_;
                else if (trend < 0) s << "fader: fading in from " << lastAlpha_;
                else s << "fader: " << (a >= 0.99f ? "covered" : a <= 0.01f ? "clear" : "holding") << " at " << a;
                if (trend != 0) ++fades;
                timeline_.Add(s.str());
                lastTrend_ = trend;
            }
            lastAlpha_ = a;
        }
        if (auto* manager = game::LevelManager::Instance()) {
            if (manager->fullyLoaded() != lastFully_) {
                timeline_.Add(manager->fullyLoaded()
                                  ? "level manager: fully loaded (level " + std::to_string(manager->currentLevel()) + ", " +
                                        manager->currentSceneName() + ")"
                                  : "level manager: loading");
                lastFully_ = manager->fullyLoaded();
            }
            if (manager->fullyLoaded() && SceneManager::GetSceneByName(kLevel2).isLoaded()) reached = true;
        }
    }

    Timeline& timeline_;
    bool playerSeen_ = false;
    bool faderSeen_ = false;
    bool lastPulling_ = false;
    game::PlayerMovement::MoveState lastState_{};
    bool lastToggle_ = false;
    bool lastPowered_ = true;
    float lastAlpha_ = 0;
    int lastTrend_ = 0;
    bool lastFully_ = false;
};

Session::Session(const DemoOptions& options, InputSource source, std::ostream* out)
    : options_(options), source_(source), out_(out) {
    std::uint64_t seed = options.seed.value_or(kDefaultSeed);
    glm::ivec2 screen{RuntimeOptions{}.screenWidth, RuntimeOptions{}.screenHeight};
    if (options.screen.x > 0 && options.screen.y > 0) screen = options.screen;
    if (source == InputSource::Replay) {
        const std::string path = options.replayPath.empty() ? BuiltInTrackPath() : options.replayPath;
        replay_ = ReadInputRecording(path, error_);
        if (!replay_) return;
        seed = options.seed.value_or(replay_->seed);
        screen = replay_->screen;
    }
    RuntimeOptions ro;
    ro.seed = seed;
    ro.logToStderr = false;
    ro.contentDir = CRAWLSPACE_CONTENT_DIR;
    ro.sceneLoadFrames = 5;  // loading is asynchronous: a level arrives a few frames after it is asked for
    ro.screenWidth = screen.x;
    ro.screenHeight = screen.y;
    runtime_ = std::make_unique<Runtime>(ro);
    errors_ = std::make_unique<LogCapture>();
    timeline_ = std::make_unique<Timeline>(result_, out);

    if (!options.recordPath.empty()) {
        if (!recorder_.Open(options.recordPath, seed, screen, error_)) return;
        runtime_->input().RecordInto(&pending_.events);
    }
    if (!options.hashesPath.empty()) {
        hashes_.open(options.hashesPath, std::ios::binary | std::ios::trunc);
        if (!hashes_) {
            error_ = options.hashesPath + ": cannot be written";
            return;
        }
    }

    auto host = std::make_shared<RecordingHost>();
    Host::Use(host);
    Host::service().called.Add([this](const std::string& method, const std::vector<std::string>& args, bool served) {
        std::string line = "host call: " + method;
        for (auto& a : args) line += " \"" + a + "\"";
        if (!served) line += " (refused)";
        timeline_->Add(line);
        ++result_.hostCalls;
    });
    if (options.trace) {
        traceSink_ = Log::AddSink([this](const LogLine& line) {
            timeline_->Add("log " + std::string(LogTypeName(line.type)) + ": " + line.text);
        });
    }
    if (!options.wavPath.empty())
        runtime_->GetService<AudioService>().SetBackend(std::make_unique<WavWriterBackend>(options.wavPath));

    SceneManager::sceneLoaded().Add([this](Scene s, LoadSceneMode mode) {
        timeline_->Add("scene loaded: " + s.name() + (mode == LoadSceneMode::Additive ? " (additive)" : ""));
    });
    SceneManager::sceneUnloaded().Add([this](Scene s) { timeline_->Add("scene unloaded: " + s.name()); });
    RegisterScenes();
    SceneManager::LoadScene(kStartScene);

    watcher_ = std::make_unique<Watcher>(*timeline_);
    if (source == InputSource::Scripted)
        script_ = std::make_unique<ScriptedTrack>(*runtime_, [this](const std::string& line) { Note(line); });
}

Session::~Session() {
    if (runtime_ && !finished_) Finish();
}

void Session::Note(const std::string& line) {
    timeline_->Add(line);
    if (recorder_.isOpen()) pending_.notes.push_back(line);
}

void Session::Resize(int width, int height) {
    if (!runtime_ || (width == Screen::width() && height == Screen::height())) return;
    Screen::SetResolution(width, height);
    if (recorder_.isOpen())
        pending_.events.push_back({InputEvent::Kind::Screen, 0, Vector2(Screen::width(), Screen::height()), false});
}

bool Session::Over() const {
    if (!ok() || finished_ || frames_ >= options_.frames || scriptOver_) return true;
    return replay_ && replayAt_ >= replay_->frames.size();
}

float Session::NextReplayDelta() const {
    return replay_ && replayAt_ < replay_->frames.size() ? replay_->frames[replayAt_].delta : 0.0f;
}

bool Session::Frame(float delta) {
    if (Over()) return false;
    if (script_ && !script_->Step()) {
        scriptOver_ = true;  // the script ends before its last frame would run
        pending_ = {};
        return false;
    }
    if (replay_) {
        const RecordedFrame& frame = replay_->frames[replayAt_++];
        for (const InputEvent& e : frame.events) {
            if (e.kind == InputEvent::Kind::Screen) Resize(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
            else Apply(runtime_->input(), e);
        }
        for (const std::string& line : frame.notes) Note(line);
        delta = frame.delta;
    }
    if (recorder_.isOpen()) {
        pending_.delta = delta;
        recorder_.Write(pending_);
        pending_.events.clear();
        pending_.notes.clear();
    }
    runtime_->Tick(delta);
    watcher_->Observe();
    const std::uint64_t hash = HashGameState();
    result_.hashes.push_back(hash);
    if (hashes_.is_open()) hashes_ << frames_ << ' ' << HashText(hash) << '\n';
    ++frames_;
    return true;
}

DemoResult Session::Finish() {
    if (finished_ || !runtime_) {
        if (!ok() && result_.error.empty()) result_.error = error_;
        return result_;
    }
    finished_ = true;
    runtime_->input().RecordInto(nullptr);
    result_.frames = frames_;
    result_.reachedFinalLevel = watcher_->reached;
    result_.errors = errors_->Count(LogType::Error);
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << "summary: "
      << (result_.reachedFinalLevel ? "reached " + std::string(kLevel2) : "did not reach " + std::string(kLevel2))
      << " in " << result_.frames << " frames (" << Time::timeAsDouble() << " s); " << watcher_->fades << " fades, "
      << result_.hostCalls << " host calls, " << result_.errors << " errors";
    result_.summary = s.str();
    if (out_) *out_ << result_.summary << '\n';
    timeline_->closed = true;
    if (traceSink_) Log::RemoveSink(traceSink_);
    traceSink_ = 0;
    std::string problem;
    if (!recorder_.Close(problem)) error_ = problem;
    if (hashes_.is_open()) {
        hashes_.close();
        if (!hashes_) error_ = options_.hashesPath + ": the hashes could not be written";
    }
    result_.error = error_;
    return result_;
}

}  // namespace content
