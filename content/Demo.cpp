#include "content/Demo.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "content/Assets.h"
#include "content/Scenes.h"
#include "content/Track.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/WavWriterBackend.h"
#include "engine/host/Host.h"
#if CRAWLSPACE_JAVA_HOST
#include "engine/host/JavaHost.h"
#endif
#include "engine/rendering/RenderService.h"
#include "engine/ui/UI.h"
#include "game/effects/DayNightManager.h"
#include "game/effects/TypedText.h"
#include "game/enemies/CrawlingMonsterBehavior.h"
#include "game/enemies/PatrolMonsterBehavior.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadFader.h"
#include "game/flow/PauseMenuBehavior.h"
#include "game/interaction/DoorBehavior.h"
#include "game/effects/FlashLight.h"
#include "game/interaction/ItemUI.h"
#include "game/player/HeartBeatBehavior.h"
#include "game/player/PlayerMovement.h"
#include "game/services/Quorl_CanvasController.h"

namespace content {

using namespace engine;

bool DemoResult::Has(const std::string& text) const { return IndexOf(text) >= 0; }

int DemoResult::IndexOf(const std::string& text, int from) const {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < timeline.size(); ++i)
        if (timeline[i].what.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

bool IsScene(const std::string& name) {
    if (name == kFrameworkScene || name == kTitleScene || name == kDeathScene || name == kEndScene) return true;
    for (const char* level : kLevels)
        if (name == level) return true;
    return false;
}

bool HasHost(const std::string& name) {
#if CRAWLSPACE_JAVA_HOST
    if (name == "java") return true;
#endif
    return name == "recording" || name == "desktop";
}

namespace {

std::string Fixed(float v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << v;
    return s.str();
}

/// The host back end of that name, and a word on it for the timeline.
std::shared_ptr<HostActivity> MakeHost(const std::string& name, std::string& note) {
#if CRAWLSPACE_JAVA_HOST
    if (name == "java") {
        std::string problem;
        if (JavaVm::Start({}, &problem) &&
            !JavaVm::MakeCurrentActivity("com/crawlspace/host/ReferenceHost", &problem))
            problem = "no reference host: " + problem;
        auto host = std::make_shared<JavaHost>();
        if (problem.empty()) problem = host->problem();
        note = problem.empty() ? "java (the reference host in a Java VM)"
                               : "java, but " + problem + ": every call fails as on the desktop";
        return host;
    }
#endif
    if (name == "desktop") {
        note = "desktop (serves nothing)";
        return std::make_shared<DesktopHost>();
    }
    note = "recording (accepts every call)";
    return std::make_shared<RecordingHost>();
}

/// Collects what happened, with the frame and time, and prints it as it comes.
class Timeline {
public:
    Timeline(DemoResult& result, std::ostream* out) : result_(result), out_(out) {}

    void Add(const std::string& what) {
        if (closed) return;
        TimelineEntry e{Time::unscaledTimeAsDouble(), Time::frameCount(), what};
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

/// The first object of that name shown on screen; "a/b" finds b under the shown a.
SceneObject* Shown(const std::string& path) {
    const auto slash = path.find('/');
    SceneObject* o = FindSceneObject(path.substr(0, slash));
    if (!o || slash == std::string::npos) return o;
    Transform* child = o->transform().Find(path.substr(slash + 1));
    return child && child->gameObject().activeInHierarchy() ? &child->gameObject() : nullptr;
}

/// Shown, on screen and not covered: a press at its centre would reach it (or something on it).
bool Visible(const std::string& path) {
    SceneObject* o = Shown(path);
    if (!o || !o->GetComponent<RectTransform>()) return false;
    Rect r = RectTransform::Of(*o).screenRect();
    const Vector2 center{r.x + r.width / 2, r.y + r.height / 2};
    if (r.width <= 0 || r.height <= 0 || center.x < 0 || center.y < 0 || center.x > static_cast<float>(Screen::width()) ||
        center.y > static_cast<float>(Screen::height()))
        return false;
    EventSystem* events = EventSystem::current();
    if (!events) return true;
    auto hits = events->RaycastAll(center);
    if (hits.empty() || !hits[0].gameObject) return true;
    // A control laid over another of the same name (the tutorial's space button) takes its presses.
    for (Transform* t = &hits[0].gameObject->transform(); t; t = t->parent())
        if (&t->gameObject() == o || t->gameObject().name() == o->name()) return true;
    return false;
}

bool Usable(const std::string& path) {
    SceneObject* o = Shown(path);
    auto* s = o ? o->GetComponent<Selectable>() : nullptr;
    return s && s->IsInteractable();
}

/// Watches the game each frame and writes its changes into the timeline: each probe names a
/// subject and reads its state; a changed state is one line.
class Watcher {
public:
    explicit Watcher(Timeline& t) : timeline_(t) {}

    void Observe() {
        Quorl();
        Player();
        Interface();
        World();
        Fader();
        if (auto* manager = game::LevelManager::Instance())
            Report("level manager", manager->fullyLoaded() ? "fully loaded (level " +
                                                                 std::to_string(manager->currentLevel()) + ", " +
                                                                 manager->currentSceneName() + ")"
                                                           : "loading");
    }

    int fades = 0;

private:
    /// One line when the subject's state differs from the last one reported; an empty state is not reported.
    void Report(const std::string& subject, const std::string& state) {
        auto [it, fresh] = states_.try_emplace(subject, "");
        if (it->second == state) return;
        it->second = state;
        if (!state.empty()) timeline_.Add(subject + ": " + state);
    }

    void Quorl() {
        if (auto* canvas = game::Quorl_CanvasController::instance()) {
            auto shown = [](const Ref<SceneObject>& p) { return p && p->activeInHierarchy(); };
            std::string state = shown(canvas->HomePanel)      ? "home panel with its start button"
                                : shown(canvas->LoadingPanel) ? "loading the game"
                                : shown(canvas->PausePanel)   ? "info panel \"" + canvas->_infoText->text() + "\""
                                                              : "closed";
            Report("framework canvas", state);
        }
        Report("framework tip", Visible("TipPanel") ? "shown \"" + TipText() + "\"" : "hidden");
        Report("framework pause panel", Visible("Quorl_PausePanel") ? "shown" : "hidden");
        Report("framework timed tip", Visible("TimedTip") ? "shown" : "hidden");
    }

    static std::string TipText() {
        SceneObject* tip = Shown("TipPanel");
        Text* t = tip ? tip->GetComponentInChildren<Text>() : nullptr;
        return t ? t->text() : "";
    }

    void Player() {
        Assets& a = TheAssets();
        auto* player = FindObjectOfType<game::PlayerMovement>();
        if (!player) return;
        static const char* kStates[] = {"walking", "sliding", "crawling"};
        Report("player", kStates[static_cast<int>(player->currentState())]);
        Report("player pull", player->isPulling() ? "pulling" : "released");
        static const char* kCamera[] = {"menu", "free look", "taken by a look-at target"};
        Report("player camera", kCamera[static_cast<int>(a.playerState->cameraState())]);
        if (auto* light = player->GetComponentInChildren<game::FlashLight>(true)) {
            Report("flashlight", !light->Activated ? "not yet found" : light->toggle() ? "switched on" : "switched off");
            Report("flashlight power", light->isPowered() ? "on" : "cut");
        }
        if (auto* heart = player->GetComponentInChildren<game::HeartBeatBehavior>()) {
            const float p = heart->panicLevel;
            Report("heartbeat", heart->wasKilled() ? "stopped" : p < 0.25f ? "calm" : p < 0.6f ? "uneasy" : "racing");
        }
        if (auto* day = player->GetComponentInChildren<game::DayNightManager>())
            Report("day and night", "sun toward " + Fixed(day->targetLighting));
        Report("music", a.music->musicClip ? a.music->musicClip->name : "none");
        Report("fun meter", "level " + Fixed(a.fun->currentLevel()));
        Report("level counter", std::to_string(a.levelCounter->Iteration()));
        Report("setting look sensitivity", Fixed(a.sensitivity->Value()));
    }

    void Interface() {
        if (auto* menu = FindObjectOfType<game::PauseMenuBehavior>())
            Report("pause menu", menu->IsPaused() ? (Visible("SettingsPanel") ? "settings panel" : "open") : "closed");
        if (auto* items = FindObjectOfType<game::ItemUI>())
            Report("item display", items->activeItem ? "inspecting " + items->activeItem->itemName : "closed");
        if (auto* prompt = FindSceneObject("Prompt")) {
            auto* typed = prompt->GetComponentInChildren<game::TypedText>();
            Report("prompt", typed && !typed->targetTxt().empty() ? "\"" + typed->targetTxt() + "\"" : "none");
        }
    }

    void World() {
        for (auto* door : FindObjectsOfType<game::DoorBehavior>())
            Report("door " + door->name(), door->IsOpen() ? "open" : "closed");
        for (auto* m : FindObjectsOfType<game::PatrolMonsterBehavior>(true)) {
            static const char* kStates[] = {"patrolling", "attacking", "holding still"};
            Report("stalker", !m->gameObject().activeInHierarchy() ? "asleep"
                              : m->isActive ? kStates[static_cast<int>(m->currState)]
                                            : "stopped");
        }
        for (auto* m : FindObjectsOfType<game::CrawlingMonsterBehavior>(true)) {
            static const char* kStates[] = {"chasing", "holding still", "attacking"};
            Report("crawler", !m->gameObject().activeInHierarchy() ? "asleep"
                              : m->isActive ? kStates[static_cast<int>(m->currState)]
                                            : "stopped");
        }
    }

    void Fader() {
        auto* fader = FindObjectOfType<game::LoadFader>(true);
        if (!fader) return;
        float a = fader->alpha();
        if (!faderSeen_) {
            faderSeen_ = true;
            lastAlpha_ = a;
            timeline_.Add("fader: opacity " + Fixed(a));
        }
        int trend = a > lastAlpha_ + 1e-4f ? 1 : (a < lastAlpha_ - 1e-4f ? -1 : 0);
        if (trend != lastTrend_) {
            std::string s = trend > 0   ? "fader: fading out from " + Fixed(lastAlpha_)
                            : trend < 0 ? "fader: fading in from " + Fixed(lastAlpha_)
                                        : "fader: " + std::string(a >= 0.99f ? "covered" : a <= 0.01f ? "clear" : "holding") +
                                              " at " + Fixed(a);
            if (trend != 0) ++fades;
            timeline_.Add(s);
            lastTrend_ = trend;
        }
        lastAlpha_ = a;
    }

    Timeline& timeline_;
    std::map<std::string, std::string> states_;
    bool faderSeen_ = false;
    float lastAlpha_ = 0;
    int lastTrend_ = 0;
};

Vector2 CenterOf(SceneObject& o) {
    Rect r = RectTransform::Of(o).screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

/// Plays the track's steps as real touches on the on-screen controls, and answers the framework's
/// panels as a player does (confirming tips, continuing after the pause panel, closing the info panel).
class Player {
public:
    Player(Runtime& rt, Timeline& t, std::vector<Section> sections) : rt_(rt), timeline_(t), sections_(std::move(sections)) {}

    /// Injects this frame's input; false once the track is done (or stuck).
    bool Step() {
        const double now = Time::unscaledTimeAsDouble();
        InputState& in = rt_.input();
        for (auto it = releases_.begin(); it != releases_.end();) {
            if (it->second <= now) {
                in.TouchUp(it->first);
                it = releases_.erase(it);
            } else {
                ++it;
            }
        }
        Reflexes(now);
        Drive(now);
        while (section_ < sections_.size()) {
            const auto& steps = sections_[section_].steps;
            if (step_ >= steps.size()) {
                ++section_;
                step_ = 0;
                stepStart_ = now;
                continue;
            }
            if (!Run(steps[step_], now)) break;
            ++step_;
            stepStart_ = now;
        }
        return section_ < sections_.size() && !stuck;
    }

    bool stuck = false;

private:
    static constexpr int kStickFinger = 0, kLookFinger = 1, kTapFinger = 2, kPullFinger = 3, kPanelFinger = 4;

    /// Runs a step; true when it is done (and the next may start in the same frame).
    bool Run(const content::Step& s, double now) {
        const double since = now - stepStart_;
        switch (s.kind) {
            case Step::Kind::Wait: return since >= s.value;
            case Step::Kind::Until:
                if (Holds(s.what)) return true;
                if (since > s.value) {
                    timeline_.Add("input: gave up waiting for \"" + s.what + "\"");
                    stuck = true;
                }
                return false;
            case Step::Kind::Tap: Tap(kTapFinger, s.what, s.value > 0 ? s.value : 0.05); return true;
            case Step::Kind::Stick: Push(s.value); return true;
            case Step::Kind::Look:
                if (SceneObject* pad = Shown("LookPad")) {
                    lookStart_ = CenterOf(*pad);
                    lookPixels_ = s.value;
                    lookFrame_ = 0;
                    rt_.input().TouchDown(kLookFinger, lookStart_);
                    timeline_.Add("input: look pad dragged right, then back");
                }
                return true;
            case Step::Kind::Slide: Slide(s.what, s.value); return true;
            case Step::Kind::Pulls: pullEvery_ = s.value; return true;
        }
        return true;
    }

    bool Holds(const std::string& c) const {
        auto* player = FindObjectOfType<game::PlayerMovement>();
        auto starts = [&](const char* p) { return c.rfind(p, 0) == 0; };
        if (starts("loaded ")) {
            const std::string scene = c.substr(7);
            if (!SceneManager::GetSceneByName(scene).isLoaded() || Time::frameCount() < 1) return false;
            // A scene with a level manager has settled once the (registered) manager says so.
            auto* manager = game::LevelManager::Instance();
            if (manager) return manager->fullyLoaded();
            return !FindObjectOfType<game::LevelManager>(true);
        }
        if (starts("visible ")) return Visible(c.substr(8));
        if (starts("prompt ")) {
            SceneObject* prompt = FindSceneObject("Prompt");
            auto* typed = prompt ? prompt->GetComponentInChildren<game::TypedText>() : nullptr;
            return typed && typed->targetTxt() == c.substr(7) && !typed->isTyping();
        }
        if (c == "crawling" || c == "walking")
            return player && player->IsState(c == "crawling" ? game::PlayerMovement::MoveState::crawling
                                                             : game::PlayerMovement::MoveState::walking);
        if (c.size() > 4 && (c[0] == 'z' || c[0] == 'y') && (c[2] == '>' || c[2] == '<')) {
            if (!player) return false;
            const Vector3 p = player->transform().position();
            const float v = c[0] == 'z' ? p.z : p.y, bound = std::stof(c.substr(4));
            return c[2] == '>' ? v > bound : v < bound;
        }
        return false;  // "ended" and anything else: wait for the timeout
    }

    void Tap(int finger, const std::string& target, double hold) {
        SceneObject* o = Shown(target);
        if (!o || !Visible(target)) {
            timeline_.Add("input: no '" + target + "' on screen to tap");
            return;
        }
        rt_.input().TouchDown(finger, CenterOf(*o));
        releases_.emplace_back(finger, Time::unscaledTimeAsDouble() + hold);
        timeline_.Add("input: tap " + target);
    }

    void Push(float amount) {
        InputState& in = rt_.input();
        if (amount <= 0) {
            if (stickHeld_) in.TouchUp(kStickFinger);
            stickHeld_ = false;
            timeline_.Add("input: stick released");
            return;
        }
        SceneObject* knob = Shown("Knob");
        if (!knob) return;
        if (stickHeld_ && stickPush_ == amount) return;  // already held so: each section asks for it afresh
        if (!stickHeld_) {
            stickRest_ = CenterOf(*knob);
            in.TouchDown(kStickFinger, stickRest_);
        }
        stickHeld_ = true;
        stickPush_ = amount;
        stickSince_ = Time::unscaledTimeAsDouble();
        timeline_.Add("input: stick pushed forward");
    }

    void Slide(const std::string& name, float at) {
        SceneObject* o = Shown(name);
        if (!o) {
            timeline_.Add("input: no '" + name + "' on screen to slide");
            return;
        }
        Rect r = RectTransform::Of(*o).screenRect();
        rt_.input().TouchDown(kTapFinger, {r.x + r.width * at, r.y + r.height / 2});
        releases_.emplace_back(kTapFinger, Time::unscaledTimeAsDouble() + 0.05);
        timeline_.Add("input: slide " + name + " to " + Fixed(at));
    }

    /// What goes on over several frames: the held stick, the look drag and the crawl pulls.
    void Drive(double now) {
        InputState& in = rt_.input();
        if (stickHeld_)
            in.TouchMove(kStickFinger,
                         stickRest_ + Vector2(0, static_cast<float>(std::min(1.0, (now - stickSince_) / 0.1) * 150.0 * stickPush_)));
        if (lookFrame_ >= 0) {
            ++lookFrame_;
            const float step = lookPixels_ / 10;
            if (lookFrame_ <= 10) in.TouchMove(kLookFinger, lookStart_ + Vector2(step * lookFrame_, 0));
            else if (lookFrame_ <= 20) in.TouchMove(kLookFinger, lookStart_ + Vector2(step * (20 - lookFrame_), 0));
            else {
                in.TouchUp(kLookFinger);
                lookFrame_ = -1;
            }
        }
        auto* player = FindObjectOfType<game::PlayerMovement>();
        if (pullEvery_ > 0 && player && player->IsState(game::PlayerMovement::MoveState::crawling) &&
            now - lastPull_ > pullEvery_) {
            Tap(kPullFinger, "Button_Space", 0.5);
            lastPull_ = now;
        }
    }

    /// The framework's panels, answered as they come.
    void Reflexes(double now) {
        // Before the first frame the panels still stand as built; their own start hides them.
        if (Time::frameCount() < 1 || now - lastReflex_ < 0.3) return;
        for (const char* button : {"TipPanel/Button", "Quorl_PausePanel/Button", "InfoClose", "TimedTip/Confirm"}) {
            if (Usable(button) && Visible(button)) {
                Tap(kPanelFinger, button, 0.05);
                lastReflex_ = now;
                return;
            }
        }
    }

    Runtime& rt_;
    Timeline& timeline_;
    std::vector<Section> sections_;
    std::size_t section_ = 0, step_ = 0;
    double stepStart_ = 0;
    bool stickHeld_ = false;
    float stickPush_ = 0;
    double stickSince_ = 0;
    Vector2 stickRest_{0}, lookStart_{0};
    float lookPixels_ = 0;
    int lookFrame_ = -1;
    float pullEvery_ = 0;
    double lastPull_ = -10, lastReflex_ = -10;
    std::vector<std::pair<int, double>> releases_;
};

/// A settings file of the run's own, gone when the run ends.
struct ScratchSettings {
    std::filesystem::path path;
    ScratchSettings() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("crawlspace-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".json");
    }
    ~ScratchSettings() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        std::filesystem::remove(path.string() + ".tmp", ec);
    }
};

}  // namespace

DemoResult RunDemo(const DemoOptions& options, std::ostream* out) {
    DemoResult result;
    ScratchSettings scratch;
    RuntimeOptions ro;
    ro.seed = options.seed;
    ro.logToStderr = false;
    ro.contentDir = CRAWLSPACE_CONTENT_DIR;
    ro.settingsPath = options.settingsPath.empty() ? scratch.path.string() : options.settingsPath;
    ro.sceneLoadFrames = 5;  // loading is asynchronous: a level arrives a few frames after it is asked for
    Runtime runtime(ro);
    Timeline timeline(result, out);

    std::string hostNote;
    Host::Use(MakeHost(options.host, hostNote));
    if (options.host != DemoOptions{}.host) timeline.Add("host: " + hostNote);
    Host::service().answered.Add([&](const std::string& object, const std::string& method, const std::string& value,
                                     bool reached) {
        timeline.Add("host answer: " + object + "." + method + " \"" + value + "\"" + (reached ? "" : " (dropped)"));
    });
    Host::service().called.Add([&](const std::string& method, const std::vector<std::string>& args, bool served) {
        std::string line = "host call: " + method;
        for (auto& a : args) line += " \"" + a + "\"";
        if (!served) line += " (refused)";
        timeline.Add(line);
        ++result.hostCalls;
    });
    int traceSink = 0;
    if (options.trace)
        traceSink = Log::AddSink(
            [&](const LogLine& line) { timeline.Add("log " + std::string(LogTypeName(line.type)) + ": " + line.text); });
    LogCapture errors;
    // Drawing is not part of the headless run.
    runtime.GetService<RenderService>().renderer(nullptr);
    if (!options.wavPath.empty())
        runtime.GetService<AudioService>().SetBackend(std::make_unique<WavWriterBackend>(options.wavPath));

    const std::string start = options.startScene.empty() ? kFrameworkScene : options.startScene;
    std::vector<Section> sections;
    std::string goal = kEndScene;
    const auto& track = Playthrough();
    for (std::size_t i = 0; i < track.size(); ++i) {
        if (options.startScene.empty()) {
            sections = track;
            break;
        }
        if (track[i].scene == start) {
            sections = {track[i]};
            if (i + 1 < track.size()) goal = track[i + 1].scene;
            break;
        }
    }

    bool sawDeath = false;
    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode mode) {
        timeline.Add("scene loaded: " + s.name() + (mode == LoadSceneMode::Additive ? " (additive)" : ""));
        if (s.name() == kDeathScene) {
            ++result.deaths;
            sawDeath = true;
        }
        for (const char* level : kLevels) {
            if (s.name() != level) continue;
            if (sawDeath) {
                ++result.relives;
                sawDeath = false;
                timeline.Add("relive: " + s.name() + " again");
            }
            if (std::find(result.levelsReached.begin(), result.levelsReached.end(), s.name()) == result.levelsReached.end())
                result.levelsReached.push_back(s.name());
        }
        if (s.name() == kEndScene) timeline.Add("end screen: the run is over");
        if (s.name() == goal) result.reachedGoal = true;
    });
    SceneManager::sceneUnloaded().Add([&](Scene s) { timeline.Add("scene unloaded: " + s.name()); });
    RegisterScenes();
    SceneManager::LoadScene(start);

    Watcher watcher(timeline);
    Player player(runtime, timeline, std::move(sections));
    int frame = 0;
    for (; frame < options.frames; ++frame) {
        if (!player.Step()) break;
        runtime.Tick(options.delta);
#if CRAWLSPACE_JAVA_HOST
        // The run goes faster than real time, but a host answers in real time: while an answer
        // is due, frames keep real time, as on the phone.
        if (options.host == "java" &&
            JavaVm::CallStaticInt("com/crawlspace/host/ReferenceHost", "pendingAnswers", 0) > 0)
            std::this_thread::sleep_for(std::chrono::duration<float>(options.delta));
#endif
        watcher.Observe();
    }
    result.frames = frame;
    result.errors = errors.Count(LogType::Error);
    for (const auto& line : errors.lines())
        if (line.type == LogType::Error) result.errorLines.push_back(line.text);

    std::ostringstream s;
    s << "summary: " << (result.reachedGoal ? "reached " : "did not reach ") << goal << " in " << result.frames
      << " frames (" << Fixed(static_cast<float>(Time::timeAsDouble())) << " s); levels reached: ";
    for (std::size_t i = 0; i < result.levelsReached.size(); ++i) s << (i ? ", " : "") << result.levelsReached[i];
    if (result.levelsReached.empty()) s << "none";
    s << "; " << result.deaths << (result.deaths == 1 ? " death, " : " deaths, ") << result.relives
      << (result.relives == 1 ? " relive; " : " relives; ") << watcher.fades << " fades, " << result.hostCalls
      << " host calls, " << result.errors << " errors";
    result.summary = s.str();
    if (out) *out << result.summary << '\n';
    timeline.closed = true;
    if (traceSink) Log::RemoveSink(traceSink);
    return result;
}

}  // namespace content
