#include "content/Demo.h"

#include <cstdio>
#include <functional>
#include <iomanip>
#include <memory>
#include <sstream>

#include "engine/audio/AudioService.h"
#include "engine/audio/WavWriterBackend.h"
#include "engine/host/Host.h"
#include "engine/rendering/RenderService.h"
#include "engine/ui/UI.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadFader.h"
#include "game/effects/FlashLight.h"
#include "game/player/PlayerMovement.h"

namespace content {

using namespace engine;

bool DemoResult::Has(const std::string& text) const { return IndexOf(text) >= 0; }

int DemoResult::IndexOf(const std::string& text) const {
    for (std::size_t i = 0; i < timeline.size(); ++i)
        if (timeline[i].what.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

namespace {

const char* StateName(game::PlayerMovement::MoveState s) {
    switch (s) {
        case game::PlayerMovement::MoveState::walking: return "walking";
        case game::PlayerMovement::MoveState::sliding: return "sliding";
        case game::PlayerMovement::MoveState::crawling: return "crawling";
    }
    return "walking";
}

/// Collects what happened, with the frame and time, and prints it as it comes.
class Timeline {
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
class Watcher {
public:
    explicit Watcher(Timeline& t) : timeline_(t) {}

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
        }
    }

    int fades = 0;

private:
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

Vector2 CenterOf(const std::string& objectName) {
    SceneObject* o = FindSceneObject(objectName);
    if (!o) return {-1, -1};
    Rect r = RectTransform::Of(*o).screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

/// The scripted input: every press is a real touch on an on-screen control.
class Script {
public:
    Script(Runtime& rt, Timeline& t) : rt_(rt), timeline_(t) {}

    /// Injects this frame's input; returns false once the run is over.
    bool Step() {
        double now = Time::timeAsDouble();
        InputState& in = rt_.input();
        for (auto it = releases_.begin(); it != releases_.end();) {
            if (it->second <= now) {
                in.TouchUp(it->first);
                it = releases_.erase(it);
            } else {
                ++it;
            }
        }
        auto* manager = game::LevelManager::Instance();
        auto* player = FindObjectOfType<game::PlayerMovement>();
        switch (phase_) {
            case 0:  // the title: wait for the fade-in, then tap play
                if (now >= 1.2) {
                    Tap(kPlayFinger, "PlayButton", 0.05);
                    Next();
                }
                break;
            case 1:  // wait for the first level
                if (manager && manager->fullyLoaded() && SceneManager::GetSceneByName(kLevel1).isLoaded() && player &&
                    Since() > 0.4) {
                    Vector2 knob = CenterOf("Knob");
                    stickRest_ = knob;
                    in.TouchDown(kStickFinger, knob);
                    timeline_.Add("input: stick pushed forward");
                    lookStart_ = CenterOf("LookPad");
                    in.TouchDown(kLookFinger, lookStart_);
                    timeline_.Add("input: look pad dragged right, then back");
                    Next();
                }
                break;
            case 2: {  // walking on; the look drag goes right for 10 frames and back for 10
                double t = Since();
                in.TouchMove(kStickFinger, stickRest_ + Vector2(0, static_cast<float>(std::min(1.0, t / 0.1) * 150.0)));
                int step = Time::frameCount() - phaseFrame_;
                if (step <= 10) in.TouchMove(kLookFinger, lookStart_ + Vector2(12.0f * step, 0));
                else if (step <= 20) in.TouchMove(kLookFinger, lookStart_ + Vector2(12.0f * (20 - step), 0));
                else if (step == 21) in.TouchUp(kLookFinger);
                if (player && player->transform().position().z > 44 && !flashlightPressed_) {
                    Tap(kButtonFinger, "Button_F", 0.05);
                    flashlightPressed_ = true;
                }
                if (player && player->IsState(game::PlayerMovement::MoveState::crawling) && pulls_ < 2 &&
                    now - lastPull_ > 1.5) {
                    Tap(kPullFinger, "Button_Space", 0.4);
                    lastPull_ = now;
                    ++pulls_;
                }
                if (manager && manager->fullyLoaded() && SceneManager::GetSceneByName(kLevel2).isLoaded()) {
                    reachedAt_ = now;
                    Next();
                }
                break;
            }
            case 3:  // a last stretch in the second level, then let go
                if (Since() > 1.0) {
                    in.TouchUp(kStickFinger);
                    timeline_.Add("input: stick released");
                    Next();
                }
                break;
            case 4:
                if (Since() > 0.5) return false;
                break;
        }
        return true;
    }

    bool reached() const { return reachedAt_ >= 0; }

private:
    static constexpr int kStickFinger = 0, kLookFinger = 1, kButtonFinger = 2, kPullFinger = 3, kPlayFinger = 4;

    void Tap(int finger, const std::string& target, double hold) {
        Vector2 p = CenterOf(target);
        if (p.x < 0) {
            timeline_.Add("input: no '" + target + "' on screen to tap");
            return;
        }
        rt_.input().TouchDown(finger, p);
        releases_.emplace_back(finger, Time::timeAsDouble() + hold);
        timeline_.Add("input: tap " + target);
    }
    void Next() {
        ++phase_;
        phaseStart_ = Time::timeAsDouble();
        phaseFrame_ = Time::frameCount();
    }
    double Since() const { return Time::timeAsDouble() - phaseStart_; }

    Runtime& rt_;
    Timeline& timeline_;
    int phase_ = 0;
    double phaseStart_ = 0;
    int phaseFrame_ = 0;
    Vector2 stickRest_{0}, lookStart_{0};
    bool flashlightPressed_ = false;
    int pulls_ = 0;
    double lastPull_ = -10;
    double reachedAt_ = -1;
    std::vector<std::pair<int, double>> releases_;
};

}  // namespace

DemoResult RunDemo(const DemoOptions& options, std::ostream* out) {
    DemoResult result;
    RuntimeOptions ro;
    ro.seed = options.seed;
    ro.logToStderr = false;
    ro.contentDir = CRAWLSPACE_CONTENT_DIR;
    ro.sceneLoadFrames = 5;  // loading is asynchronous: a level arrives a few frames after it is asked for
    Runtime runtime(ro);
    Timeline timeline(result, out);

    auto host = std::make_shared<RecordingHost>();
    Host::Use(host);
    Host::service().called.Add([&](const std::string& method, const std::vector<std::string>& args, bool served) {
        std::string line = "host call: " + method;
        for (auto& a : args) line += " \"" + a + "\"";
        if (!served) line += " (refused)";
        timeline.Add(line);
        ++result.hostCalls;
    });
    int traceSink = 0;
    if (options.trace) {
        traceSink = Log::AddSink([&](const LogLine& line) {
            timeline.Add("log " + std::string(LogTypeName(line.type)) + ": " + line.text);
        });
    }
    LogCapture errors;
    // Drawing is not part of the headless run.
    runtime.GetService<RenderService>().renderer(nullptr);
    if (!options.wavPath.empty())
        runtime.GetService<AudioService>().SetBackend(std::make_unique<WavWriterBackend>(options.wavPath));

    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode mode) {
        timeline.Add("scene loaded: " + s.name() + (mode == LoadSceneMode::Additive ? " (additive)" : ""));
    });
    SceneManager::sceneUnloaded().Add([&](Scene s) { timeline.Add("scene unloaded: " + s.name()); });
    RegisterScenes();
    SceneManager::LoadScene(kStartScene);

    Watcher watcher(timeline);
    Script script(runtime, timeline);
    int frame = 0;
    for (; frame < options.frames; ++frame) {
        if (!script.Step()) break;
        runtime.Tick(options.delta);
        watcher.Observe();
    }
    result.frames = frame;
    result.reachedFinalLevel = script.reached();
    result.errors = errors.Count(LogType::Error);
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << "summary: "
      << (result.reachedFinalLevel ? "reached " + std::string(kLevel2) : "did not reach " + std::string(kLevel2))
      << " in " << result.frames << " frames (" << Time::timeAsDouble() << " s); " << watcher.fades << " fades, "
      << result.hostCalls << " host calls, " << result.errors << " errors";
    result.summary = s.str();
    if (out) *out << result.summary << '\n';
    timeline.closed = true;
    if (traceSink) Log::RemoveSink(traceSink);
    return result;
}

}  // namespace content
