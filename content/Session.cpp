/*
 * Plays the game frame by frame from a scripted track or a recording and gathers what happened
 * into one result. The constructor settles seed, screen and start scene, builds the runtime, and
 * hooks the timeline to scene, host and log events before the first scene is asked for. Each frame
 * then takes its input, writes it to the recording if one is kept, ticks the runtime, lets the
 * watcher report changed states and hashes the game state. Script, replay and watcher all write to
 * the same timeline, which finishing the run closes once the summary is made.
 */
#include "content/Session.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>
#include <thread>

#include "content/Scenes.h"
#include "content/StateHash.h"
#include "content/Track.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/WavWriterBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneFile.h"
#include "engine/host/Host.h"
#if CRAWLSPACE_JAVA_HOST
#include "engine/host/JavaHost.h"
#endif
#include "engine/rendering/RenderService.h"
#include "engine/ui/UI.h"
#include "game/audio/MusicSoundHandler.h"
#include "game/core/Counter.h"
#include "game/core/ObjectFloat.h"
#include "game/core/PlayerState.h"
#include "game/effects/DayNightManager.h"
#include "game/effects/FlashLight.h"
#include "game/effects/TypedText.h"
#include "game/enemies/CrawlingMonsterBehavior.h"
#include "game/enemies/PatrolMonsterBehavior.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadFader.h"
#include "game/flow/PauseMenuBehavior.h"
#include "game/interaction/DoorBehavior.h"
#include "game/interaction/ItemUI.h"
#include "game/player/HeartBeatBehavior.h"
#include "game/player/PlayerMovement.h"
#include "game/scripting/FunStat.h"
#include "game/services/Quorl_CanvasController.h"

namespace content {

using namespace engine;

std::string BuiltInTrackPath() { return std::string(CRAWLSPACE_CONTENT_DIR) + "/tracks/Playthrough.jsonl"; }

namespace {

// A constant, so that runs given no seed all start from the same one. A replay without an explicit
// seed takes the recorded seed instead.
constexpr std::uint64_t kDefaultSeed = 12345;

/// The host back end of that name, and a word on it for the timeline.
std::shared_ptr<HostActivity> MakeHost(const std::string& name, std::string& note) {
#if CRAWLSPACE_JAVA_HOST
    if (name == "java") {
        std::string problem;
        // The activity is only asked for when the VM has started, so `problem` keeps the first
        // failure. The host is made even after a failure, and the note then carries the reason
        // into the timeline.
        if (JavaVm::Start({}, &problem) && !JavaVm::MakeCurrentActivity("com/crawlspace/host/ReferenceHost", &problem))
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
    // Any name not matched above ends up here, and so does "java" in a build without
    // CRAWLSPACE_JAVA_HOST.
    note = "recording (accepts every call)";
    return std::make_shared<RecordingHost>();
}

// Two decimals also decide what counts as a change in the watcher, which compares these strings:
// 0.251 and 0.249 both give "0.25", so moving between them writes no new line.
std::string Fixed(float v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << v;
    return s.str();
}

/// The first object of that name shown on screen; "a/b" finds b under the shown a.
SceneObject* Shown(const std::string& path) {
    // Only the first slash splits the path: "TipPanel/Button" looks up "TipPanel" in the scene,
    // then "Button" below its transform. Without a slash the lookup's own result is returned as it
    // is; a child is also checked for being active in the hierarchy.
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
    // A rect at x 100, y 20 with width 50 and height 30 is judged by the point (125, 35) alone,
    // the same point CenterOf gives Tap to press. A control partly off the screen still counts
    // while its centre is on it.
    const Vector2 center{r.x + r.width / 2, r.y + r.height / 2};
    if (r.width <= 0 || r.height <= 0 || center.x < 0 || center.y < 0 ||
        center.x > static_cast<float>(Screen::width()) || center.y > static_cast<float>(Screen::height()))
        return false;
    // With no event system, or with nothing hit at the centre, there is nothing known to cover the
    // control, so it counts as visible.
    EventSystem* events = EventSystem::current();
    if (!events) return true;
    auto hits = events->RaycastAll(center);
    if (hits.empty() || !hits[0].gameObject) return true;
    // A control laid over another of the same name (the tutorial's space button) takes its presses.
    for (Transform* t = &hits[0].gameObject->transform(); t; t = t->parent())
        if (&t->gameObject() == o || t->gameObject().name() == o->name()) return true;
    return false;
}

// The Selectable must sit on the named object itself. This doesn't look at whether something
// covers the control, which is why Reflexes asks Visible as well.
bool Usable(const std::string& path) {
    SceneObject* o = Shown(path);
    auto* s = o ? o->GetComponent<Selectable>() : nullptr;
    return s && s->IsInteractable();
}

Vector2 CenterOf(SceneObject& o) {
    Rect r = RectTransform::Of(o).screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

/// A settings file of the run's own, gone when the run ends.
struct ScratchSettings {
    std::filesystem::path path;
    ScratchSettings() {
        static std::atomic<int> counter{0};
        // The process id keeps runs in different processes apart and the counter those within one:
        // process 4711 gets crawlspace-run-4711-0.json, then crawlspace-run-4711-1.json. Only the
        // name is made here, no file is created.
        path = std::filesystem::temp_directory_path() /
               ("crawlspace-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".json");
    }
    ~ScratchSettings() {
        // The error_code overloads report a failure instead of throwing for it, which matters in a
        // destructor; the file may also never have been written.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        std::filesystem::remove(path.string() + ".tmp", ec);
    }
};

/// Collects what happened, with the frame and time, and prints it as it comes.
class Timeline final {
public:
    // Holds the result by reference, so the DemoResult must outlive the timeline. A null stream
    // means the entries are collected but not printed.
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

/// Watches the game each frame and writes its changes into the timeline: each probe names a
/// subject and reads its state; a changed state is one line.
class Watcher final {
public:
    explicit Watcher(Timeline& t) : timeline_(t) {}

    /// Notes the opacity before the first frame, where a fade's start is seen.
    void Begin() {
        if (auto* fader = FindObjectOfType<game::LoadFader>(true)) {
            lastAlpha_ = fader->alpha();
            alphaKnown_ = true;
        }
    }

    void Observe() {
        Quorl();
        Player();
        Interface();
        World();
        Fader();
        if (auto* manager = game::LevelManager::Instance())
            Report("level manager", manager->fullyLoaded()
                                        ? "fully loaded (level " + std::to_string(manager->currentLevel()) + ", " +
                                              manager->currentSceneName() + ")"
                                        : "loading");
    }

    int fades = 0;

private:
    /// One line when the subject's state differs from the last one reported; an empty state is not reported.
    void Report(const std::string& subject, const std::string& state) {
        // A new subject starts with the empty state, so a first empty state is silent. An empty
        // state is still stored: "closed", then "", then "closed" again writes two lines, while
        // "closed" three times writes one.
        auto [it, fresh] = states_.try_emplace(subject, "");
        if (it->second == state) return;
        it->second = state;
        if (!state.empty()) timeline_.Add(subject + ": " + state);
    }

    void Quorl() {
        if (auto* canvas = game::Quorl_CanvasController::instance()) {
            auto shown = [](const Ref<SceneObject>& p) { return p && p->activeInHierarchy(); };
            // The panels are tested in a fixed order and the first one shown names the state, so
            // the home panel wins if several are up. The info text is read only when its own panel
            // is the one shown.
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

    /// A shared asset of the game's files, by name.
    template <typename T>
    static std::shared_ptr<T> Shared(std::string_view name) {
        // The cast gives null when the asset is of another type, just as for a null asset, so
        // callers test the pointer before they report.
        return std::dynamic_pointer_cast<T>(SceneFile::LoadAsset(name));
    }

    void Player() {
        auto* player = FindObjectOfType<game::PlayerMovement>();
        // Without a player nothing is reported and the stored states stay. A player who is walking
        // when the next scene comes, as the last one was, therefore gives no second "walking"
        // line.
        if (!player) return;
        // Indexed by the enum's number, so the words must stand in the enum's order. An enumerator
        // added without a word here would read past the array; the other state tables below work
        // the same way.
        static const char* kStates[] = {"walking", "sliding", "crawling"};
        Report("player", kStates[static_cast<int>(player->currentState())]);
        Report("player pull", player->isPulling() ? "pulling" : "released");
        static const char* kCamera[] = {"menu", "free look", "taken by a look-at target"};
        if (auto state = Shared<game::PlayerState>("assets/PlayerState"))
            Report("player camera", kCamera[static_cast<int>(state->cameraState())]);
        if (auto* light = player->GetComponentInChildren<game::FlashLight>(true)) {
            Report("flashlight", !light->Activated ? "not yet found"
                                 : light->toggle() ? "switched on"
                                                   : "switched off");
            Report("flashlight power", light->isPowered() ? "on" : "cut");
        }
        if (auto* heart = player->GetComponentInChildren<game::HeartBeatBehavior>()) {
            const float p = heart->panicLevel;
            // Being killed outranks the panic level. The bounds belong to the upper band: 0.24 is
            // calm, 0.25 uneasy, 0.59 still uneasy and 0.7 racing.
            Report("heartbeat", heart->wasKilled() ? "stopped" : p < 0.25f ? "calm" : p < 0.6f ? "uneasy" : "racing");
        }
        if (auto* day = player->GetComponentInChildren<game::DayNightManager>())
            Report("day and night", "sun toward " + Fixed(day->targetLighting));
        if (auto music = Shared<game::MusicSoundHandler>("assets/Music"))
            Report("music", music->musicClip ? music->musicClip->name : "none");
        if (auto fun = Shared<game::FunStat>("assets/Fun")) Report("fun meter", "level " + Fixed(fun->currentLevel()));
        if (auto counter = Shared<game::Counter>("assets/LevelCounter"))
            Report("level counter", std::to_string(counter->Iteration()));
        if (auto sensitivity = Shared<game::ObjectFloat>("assets/Sensitivity"))
            Report("setting look sensitivity", Fixed(sensitivity->Value()));
    }

    void Interface() {
        if (auto* menu = FindObjectOfType<game::PauseMenuBehavior>())
            Report("pause menu", menu->IsPaused() ? (Visible("SettingsPanel") ? "settings panel" : "open") : "closed");
        if (auto* items = FindObjectOfType<game::ItemUI>())
            Report("item display", items->activeItem ? "inspecting " + items->activeItem->itemName : "closed");
        if (auto* prompt = FindSceneObject("Prompt")) {
            // Reports the target text and not the typing progress, so a prompt that is typed out
            // over many frames is one line.
            auto* typed = prompt->GetComponentInChildren<game::TypedText>();
            Report("prompt", typed && !typed->targetTxt().empty() ? "\"" + typed->targetTxt() + "\"" : "none");
        }
    }

    void World() {
        for (auto* door : FindObjectsOfType<game::DoorBehavior>())
            Report("door " + door->name(), door->IsOpen() ? "open" : "closed");
        for (auto* m : FindObjectsOfType<game::PatrolMonsterBehavior>(true)) {
            static const char* kStates[] = {"patrolling", "attacking", "holding still"};
            // Activity in the hierarchy is tested first: a monster whose object is inactive is
            // "asleep" whatever its flag or state says, and its state is read only while isActive
            // holds.
            Report("stalker", !m->gameObject().activeInHierarchy() ? "asleep"
                              : m->isActive                        ? kStates[static_cast<int>(m->currState)]
                                                                   : "stopped");
        }
        for (auto* m : FindObjectsOfType<game::CrawlingMonsterBehavior>(true)) {
            static const char* kStates[] = {"chasing", "holding still", "attacking"};
            Report("crawler", !m->gameObject().activeInHierarchy() ? "asleep"
                              : m->isActive                        ? kStates[static_cast<int>(m->currState)]
                                                                   : "stopped");
        }
    }

    /// By the fader's own state: a trend of opacities reads a short frame as a pause.
    void Fader() {
        auto* fader = FindObjectOfType<game::LoadFader>(true);
        if (!fader) return;
        using State = game::LoadFader::FadeState;
        const State state = fader->state();
        // faderSeen_ makes the first observation count even when the state equals the zero value
        // lastFade_ starts with.
        if (!faderSeen_ || state != lastFade_) {
            // The fader may already have moved by the time it is observed, so a fade is reported
            // from the opacity of the frame before. That is why lastAlpha_ is stored at the end of
            // every call, changed state or not.
            const std::string from = Fixed(alphaKnown_ ? lastAlpha_ : fader->alpha());
            switch (state) {
                case State::fadingOut: timeline_.Add("fader: fading out from " + from); break;
                case State::fadingIn: timeline_.Add("fader: fading in from " + from); break;
                case State::covered: timeline_.Add("fader: covered at " + Fixed(fader->alpha())); break;
                case State::clear: timeline_.Add("fader: clear"); break;
            }
            // Counts the starts of fades only. Out, covered, in, clear makes two, and so does a
            // fade out that turns straight into a fade in.
            if (state == State::fadingOut || state == State::fadingIn) ++fades;
            faderSeen_ = true;
            lastFade_ = state;
        }
        lastAlpha_ = fader->alpha();
        alphaKnown_ = true;
    }

    Timeline& timeline_;
    std::map<std::string, std::string> states_;
    bool faderSeen_ = false;
    bool alphaKnown_ = false;
    float lastAlpha_ = 0;
    game::LoadFader::FadeState lastFade_{};
};

/// The scripted player: plays the track's steps as real touches on the on-screen controls, and answers the framework's
/// panels as a player does (confirming tips, continuing after the pause panel, closing the info panel).
class TrackPlayer {
public:
    TrackPlayer(Runtime& rt, std::function<void(const std::string&)> note, std::vector<Section> sections)
        : rt_(rt), note_(std::move(note)), sections_(std::move(sections)) {}

    /// Injects this frame's input; false once the track is done (or stuck).
    bool Step() {
        const double now = Time::unscaledTimeAsDouble();
        InputState& in = rt_.input();
        // Fingers that are due are lifted before anything new is pressed, so the same finger can
        // go down again in this frame. A tap held for 0.05 s ends on the first frame at least that
        // much later, not exactly on time.
        for (auto it = releases_.begin(); it != releases_.end();) {
            if (it->second <= now) {
                in.TouchUp(it->first);
                it = releases_.erase(it);
            } else {
                ++it;
            }
        }
        Reflexes(now);
        // Runs before the track's steps, so a stick push or look drag begun by a step below makes
        // its first move on the next frame.
        Drive(now);
        // Several steps can finish in one frame, and each one resets the step clock, so a Wait
        // counts from the end of the step before it. The loop stops at the first step that isn't
        // done; an empty section is passed over.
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
    // Each gesture has its own finger, so a held stick, a look drag and a tap can overlap without
    // one lifting another. Slides share the tap finger.
    static constexpr int kStickFinger = 0, kLookFinger = 1, kTapFinger = 2, kPullFinger = 3, kPanelFinger = 4;

    /// Runs a step; true when it is done (and the next may start in the same frame).
    bool Run(const content::Step& s, double now) {
        const double since = now - stepStart_;
        switch (s.kind) {
            case Step::Kind::Wait: return since >= s.value;
            case Step::Kind::Until:
                if (Holds(s.what)) return true;
                // The value of an Until step is its time limit in seconds. Past it the step stays
                // undone and `stuck` makes Step return false, which ends the run instead of
                // letting later steps play in the wrong place.
                if (since > s.value) {
                    note_("input: gave up waiting for \"" + s.what + "\"");
                    stuck = true;
                }
                return false;
            // Counts as done whether or not the target was there to press, and so do Stick, Look
            // and Slide. A step that depends on its control needs an Until "visible ..." before
            // it.
            case Step::Kind::Tap: Tap(kTapFinger, s.what, s.value > 0 ? s.value : 0.05); return true;
            case Step::Kind::Stick: Push(s.value); return true;
            case Step::Kind::Look:
                if (SceneObject* pad = Shown("LookPad")) {
                    lookStart_ = CenterOf(*pad);
                    lookPixels_ = s.value;
                    lookFrame_ = 0;
                    rt_.input().TouchDown(kLookFinger, lookStart_);
                    note_("input: look pad dragged right, then back");
                }
                return true;
            case Step::Kind::Slide: Slide(s.what, s.value); return true;
            // Only sets the interval; Drive does the pulling while the player crawls. A value of 0
            // stops it.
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
            // The manager's word is final once it is registered. Without one, the search that also
            // covers inactive objects tells a scene that has no manager, which is ready, from one
            // whose manager hasn't registered yet, which is not.
            if (manager) return manager->fullyLoaded();
            return !FindObjectOfType<game::LevelManager>(true);
        }
        if (starts("visible ")) return Visible(c.substr(8));
        if (starts("prompt ")) {
            SceneObject* prompt = FindSceneObject("Prompt");
            auto* typed = prompt ? prompt->GetComponentInChildren<game::TypedText>() : nullptr;
            // The text must match exactly and be fully typed, so the step doesn't end while the
            // prompt is still being written.
            return typed && typed->targetTxt() == c.substr(7) && !typed->isTyping();
        }
        if (c == "crawling" || c == "walking")
            return player && player->IsState(c == "crawling" ? game::PlayerMovement::MoveState::crawling
                                                             : game::PlayerMovement::MoveState::walking);
        // Reads conditions such as "z > 12.5": the axis at index 0, the sign at 2 and the number
        // from 4 on, with single spaces between. The bound itself satisfies neither sign.
        // std::stof throws if no number follows.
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
            note_("input: no '" + target + "' on screen to tap");
            return;
        }
        rt_.input().TouchDown(finger, CenterOf(*o));
        // The finger stays down until Step finds this entry due, so a tap lasts over frames
        // without blocking the track.
        releases_.emplace_back(finger, Time::unscaledTimeAsDouble() + hold);
        note_("input: tap " + target);
    }

    void Push(float amount) {
        InputState& in = rt_.input();
        if (amount <= 0) {
            if (stickHeld_) in.TouchUp(kStickFinger);
            stickHeld_ = false;
            note_("input: stick released");
            return;
        }
        SceneObject* knob = Shown("Knob");
        if (!knob) return;
        // Returning here keeps the ramp in Drive from starting over. A different amount while the
        // stick is held does restart it, from the same rest point, since that is measured only
        // when the finger goes down.
        if (stickHeld_ && stickPush_ == amount) return;  // already held so: each section asks for it afresh
        if (!stickHeld_) {
            stickRest_ = CenterOf(*knob);
            in.TouchDown(kStickFinger, stickRest_);
        }
        stickHeld_ = true;
        stickPush_ = amount;
        stickSince_ = Time::unscaledTimeAsDouble();
        note_("input: stick pushed forward");
    }

    void Slide(const std::string& name, float at) {
        SceneObject* o = Shown(name);
        if (!o) {
            note_("input: no '" + name + "' on screen to slide");
            return;
        }
        Rect r = RectTransform::Of(*o).screenRect();
        // `at` is the fraction of the control's width from its left edge: 0.25 on a rect at x 100
        // with width 200 presses at x 150, halfway up.
        rt_.input().TouchDown(kTapFinger, {r.x + r.width * at, r.y + r.height / 2});
        releases_.emplace_back(kTapFinger, Time::unscaledTimeAsDouble() + 0.05);
        note_("input: slide " + name + " to " + Fixed(at));
    }

    /// What goes on over several frames: the held stick, the look drag and the crawl pulls.
    void Drive(double now) {
        InputState& in = rt_.input();
        // The finger moves up to 150 pixels times the push, spread evenly over the first 0.1 s: at
        // full push it is 75 pixels away after 0.05 s and stays at 150 from 0.1 s on.
        if (stickHeld_)
            in.TouchMove(kStickFinger,
                         stickRest_ + Vector2(0, static_cast<float>(std::min(1.0, (now - stickSince_) / 0.1) * 150.0 *
                                                                    stickPush_)));
        // A drag counts frames, not seconds: ten out, ten back, then the lift. For 200 pixels the
        // step is 20, so frame 10 is at 200, frame 11 at 180, frame 20 back at the start, and the
        // finger goes up on frame 21. -1 means no drag is going on.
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
        // Each pull holds the button for 0.5 s, so the interval should be longer than that, or the
        // finger is pressed again while still down. lastPull_ is set even if the button wasn't
        // found, so the next try also waits a full interval.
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
        // The order is the priority when several panels are up. One tap per call is enough, as
        // they share a finger, and the 0.3 s pause leaves time for its release and for the panel
        // to react before the next press.
        for (const char* button : {"TipPanel/Button", "Quorl_PausePanel/Button", "InfoClose", "TimedTip/Confirm"}) {
            if (Usable(button) && Visible(button)) {
                Tap(kPanelFinger, button, 0.05);
                lastReflex_ = now;
                return;
            }
        }
    }

    Runtime& rt_;
    std::function<void(const std::string&)> note_;
    std::vector<Section> sections_;
    // step_ is an index within the current section and goes back to 0 when section_ moves on.
    std::size_t section_ = 0, step_ = 0;
    double stepStart_ = 0;
    bool stickHeld_ = false;
    float stickPush_ = 0;
    double stickSince_ = 0;
    Vector2 stickRest_{0}, lookStart_{0};
    float lookPixels_ = 0;
    int lookFrame_ = -1;
    float pullEvery_ = 0;
    // Far enough in the past that neither the first pull nor the first reflex is held back by its
    // interval.
    double lastPull_ = -10, lastReflex_ = -10;
    std::vector<std::pair<int, double>> releases_;
};

Session::Session(const DemoOptions& options, InputSource source, std::ostream* out)
    : options_(options), source_(source), out_(out) {
    std::uint64_t seed = options.seed.value_or(kDefaultSeed);
    glm::ivec2 screen{RuntimeOptions{}.screenWidth, RuntimeOptions{}.screenHeight};
    // A given size counts only if both sides are positive; otherwise the runtime's default is
    // taken whole.
    if (options.screen.x > 0 && options.screen.y > 0) screen = options.screen;
    std::string start = options.startScene;
    if (source == InputSource::Replay) {
        const std::string path = options.replayPath.empty() ? BuiltInTrackPath() : options.replayPath;
        replay_ = ReadInputRecording(path, error_);
        if (!replay_) return;
        // An explicit seed overrides the recorded one, but screen and scene come from the
        // recording: touches are stored as positions and only fit the screen they were made on.
        seed = options.seed.value_or(replay_->seed);
        screen = replay_->screen;
        start = replay_->scene;
        if (!start.empty() && !IsScene(start)) {
            error_ = path + ":1: no scene named \"" + start + "\"";
            return;
        }
    }
    if (start.empty()) start = kFrameworkScene;
    scratch_ = std::make_unique<ScratchSettings>();
    RuntimeOptions ro;
    ro.seed = seed;
    ro.logToStderr = false;
    ro.contentDir = CRAWLSPACE_CONTENT_DIR;
    ro.settingsPath = !options.settingsPath.empty() ? options.settingsPath
                      : options.userSettings        ? std::string()  // the runtime's default: the user's data folder
                                                    : scratch_->path.string();
    ro.sceneLoadFrames = 5;  // loading is asynchronous: a level arrives a few frames after it is asked for
    ro.screenWidth = screen.x;
    ro.screenHeight = screen.y;
    runtime_ = std::make_unique<Runtime>(ro);
    errors_ = std::make_unique<LogCapture>();
    timeline_ = std::make_unique<Timeline>(result_, out);

    if (!options.recordPath.empty()) {
        if (!recorder_.Open(options.recordPath, seed, screen, options.startScene, error_)) return;
        // The input keeps a pointer to this vector, so Frame empties it in place, and Finish
        // detaches it before the session goes.
        runtime_->input().RecordInto(&pending_.events);
    }
    if (!options.hashesPath.empty()) {
        hashes_.open(options.hashesPath, std::ios::binary | std::ios::trunc);
        if (!hashes_) {
            error_ = options.hashesPath + ": cannot be written";
            return;
        }
    }

    std::string hostNote;
    Host::Use(MakeHost(options.host, hostNote));
    if (options.host != DemoOptions{}.host) timeline_->Add("host: " + hostNote);
    Host::service().answered.Add([this](const std::string& object, const std::string& method, const std::string& value,
                                        bool reached) {
        timeline_->Add("host answer: " + object + "." + method + " \"" + value + "\"" + (reached ? "" : " (dropped)"));
    });
    Host::service().called.Add([this](const std::string& method, const std::vector<std::string>& args, bool served) {
        std::string line = "host call: " + method;
        for (auto& a : args) line += " \"" + a + "\"";
        if (!served) line += " (refused)";
        timeline_->Add(line);
        ++result_.hostCalls;
    });
    if (options.trace)
        traceSink_ = Log::AddSink([this](const LogLine& line) {
            timeline_->Add("log " + std::string(LogTypeName(line.type)) + ": " + line.text);
        });
    // Drawing is not part of a headless run unless the caller attaches a renderer (the runner's
    // pictures, the desktop player's window).
    runtime_->GetService<RenderService>().renderer(nullptr);
    // Called after the renderer is cleared, so one that the caller attaches here stays.
    if (options.onStart) options.onStart(*runtime_);
    if (!options.wavPath.empty()) {
        auto backend = std::make_unique<WavWriterBackend>(options.wavPath);
        // The audio service owns the backend and this is only a borrowed pointer. Finish uses it,
        // so it must run while the runtime still exists.
        wav_ = backend.get();
        runtime_->GetService<AudioService>().SetBackend(std::move(backend));
    }

    // The goal: the end screen for the whole game, the next scene for one level.
    std::vector<Section> sections;
    goal_ = kEndScene;
    const auto& track = Playthrough();
    // Starting at the framework scene plays the whole track. With sections A, B, C a start at B
    // plays only B and aims for C, while a start at C keeps the end screen as its goal. A start
    // scene with no section leaves the list empty, and a script then ends at once.
    for (std::size_t i = 0; i < track.size(); ++i) {
        if (start == kFrameworkScene) {
            sections = track;
            break;
        }
        if (track[i].scene == start) {
            sections = {track[i]};
            if (i + 1 < track.size()) goal_ = track[i + 1].scene;
            break;
        }
    }

    // Added before the start scene is asked for, so its own loading is noted too.
    SceneManager::sceneLoaded().Add([this](Scene s, LoadSceneMode mode) {
        timeline_->Add("scene loaded: " + s.name() + (mode == LoadSceneMode::Additive ? " (additive)" : ""));
        if (s.name() == kDeathScene) {
            ++result_.deaths;
            sawDeath_ = true;
        }
        if (IsLevel(s.name())) {
            // The first level loaded after the death scene counts as the relive, whichever level
            // it is. Clearing the flag keeps later level changes from counting again.
            if (sawDeath_) {
                ++result_.relives;
                sawDeath_ = false;
                timeline_->Add("relive: " + s.name() + " again");
            }
            if (std::find(result_.levelsReached.begin(), result_.levelsReached.end(), s.name()) ==
                result_.levelsReached.end())
                result_.levelsReached.push_back(s.name());
        }
        if (s.name() == kEndScene) timeline_->Add("end screen: the run is over");
        // Reaching the goal is only noted; it does not end the run by itself.
        if (s.name() == goal_) result_.reachedGoal = true;
    });
    SceneManager::sceneUnloaded().Add([this](Scene s) { timeline_->Add("scene unloaded: " + s.name()); });
    RegisterScenes();
    SceneManager::LoadScene(start);

    watcher_ = std::make_unique<Watcher>(*timeline_);
    watcher_->Begin();
    runtime_->profiler().Enable(options.profile);
    if (source == InputSource::Scripted)
        script_ = std::make_unique<TrackPlayer>(
            *runtime_, [this](const std::string& line) { Note(line); }, std::move(sections));
}

Session::~Session() {
    if (runtime_ && !finished_) Finish();
    // The runtime (and what it holds of the host and the log) goes before the settings file.
    runtime_.reset();
}

// While recording, the line is kept with the pending frame as well, so a replay can repeat it at
// the same frame.
void Session::Note(const std::string& line) {
    timeline_->Add(line);
    if (recorder_.isOpen()) pending_.notes.push_back(line);
}

void Session::Resize(int width, int height) {
    // An unchanged size returns early and leaves no event in the recording. Otherwise the event
    // stores the size read back from Screen after the change, and it goes out with the next frame
    // written.
    if (!runtime_ || (width == Screen::width() && height == Screen::height())) return;
    Screen::SetResolution(width, height);
    if (recorder_.isOpen())
        pending_.events.push_back({InputEvent::Kind::Screen, 0, Vector2(Screen::width(), Screen::height()), false});
}

bool Session::Over() const {
    // The frame limit holds for scripts and replays alike. A replay also ends once its recorded
    // frames are used up.
    if (!ok() || finished_ || frames_ >= options_.frames || scriptOver_) return true;
    return replay_ && replayAt_ >= replay_->frames.size();
}

// The time step the next Frame call will use, or 0 when there is no replay or it has run out.
float Session::NextReplayDelta() const {
    return replay_ && replayAt_ < replay_->frames.size() ? replay_->frames[replayAt_].delta : 0.0f;
}

bool Session::Frame(float delta) {
    if (Over()) return false;
    if (script_ && !script_->Step()) {
        scriptOver_ = true;  // the track is done: its last step runs no frame
        // Input injected by that last step was seen by no tick, so it is dropped instead of being
        // recorded.
        pending_ = {};
        return false;
    }
    if (replay_) {
        const RecordedFrame& frame = replay_->frames[replayAt_++];
        for (const InputEvent& e : frame.events) {
            if (e.kind == InputEvent::Kind::Screen)
                Resize(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
            else Apply(runtime_->input(), e);
        }
        for (const std::string& line : frame.notes) Note(line);
        // A replay runs on the recorded time steps, and the caller's delta is ignored; other steps
        // would let the game drift from what was recorded.
        delta = frame.delta;
    }
    // Written before the tick, so the record holds exactly the input and time step this tick is
    // about to see. Whatever arrives afterwards goes into the next frame's record.
    if (recorder_.isOpen()) {
        pending_.delta = delta;
        recorder_.Write(pending_);
        pending_.events.clear();
        pending_.notes.clear();
    }
    runtime_->Tick(delta);
#if CRAWLSPACE_JAVA_HOST
    // The run goes faster than real time, but a host answers in real time: while an answer
    // is due, frames keep real time, as on the phone.
    if (options_.host == "java" && JavaVm::CallStaticInt("com/crawlspace/host/ReferenceHost", "pendingAnswers", 0) > 0)
        std::this_thread::sleep_for(std::chrono::duration<float>(delta));
#endif
    watcher_->Observe();
    if (options_.onFrame) options_.onFrame();
    // Taken after the tick and the caller's callback. frames_ is raised only below, so the number
    // on a line of the hash file, from 0 on, is also the index into result_.hashes.
    const std::uint64_t hash = HashGameState();
    result_.hashes.push_back(hash);
    if (hashes_.is_open()) hashes_ << frames_ << ' ' << HashText(hash) << '\n';
    ++frames_;
    return true;
}

DemoResult Session::Finish() {
    // A second call does no work and returns the stored result. Without a runtime there is nothing
    // to sum up, so only the setup error is passed on.
    if (finished_ || !runtime_) {
        if (!ok() && result_.error.empty()) result_.error = error_;
        return result_;
    }
    finished_ = true;
    runtime_->input().RecordInto(nullptr);
    result_.frames = frames_;
    result_.errors = errors_->Count(LogType::Error);
    for (const auto& line : errors_->lines()) {
        if (line.type == LogType::Error) result_.errorLines.push_back(line.text);
        if (line.type == LogType::Warning) result_.warningLines.push_back(line.text);
    }

    std::ostringstream s;
    s << "summary: " << (result_.reachedGoal ? "reached " : "did not reach ") << goal_ << " in " << result_.frames
      << " frames (" << Fixed(static_cast<float>(Time::timeAsDouble())) << " s); levels reached: ";
    for (std::size_t i = 0; i < result_.levelsReached.size(); ++i) s << (i ? ", " : "") << result_.levelsReached[i];
    if (result_.levelsReached.empty()) s << "none";
    s << "; " << result_.deaths << (result_.deaths == 1 ? " death, " : " deaths, ") << result_.relives
      << (result_.relives == 1 ? " relive; " : " relives; ") << watcher_->fades << " fades, " << result_.hostCalls
      << " host calls, " << result_.errors << " errors";
    result_.summary = s.str();
    if (out_) *out_ << result_.summary << '\n';
    if (options_.profile) {
        result_.profile = runtime_->profiler().Table();
        if (out_) *out_ << result_.profile;
    }
    timeline_->closed = true;
    // The sink's callback holds this session, so it must be gone before the session is. A handle
    // of 0 means that no sink was added.
    if (traceSink_) Log::RemoveSink(traceSink_);
    traceSink_ = 0;
    std::string problem;
    if (!recorder_.Close(problem)) error_ = problem;
    if (wav_) {
        // The file's last header and its close belong to the run: a failure there is the run's too.
        wav_->Close();
        if (wav_->failed())
            error_ += (error_.empty() ? "" : "; ") + std::string("the sound could not be fully written (") +
                      wav_->error() + ")";
    }
    if (hashes_.is_open()) {
        // Closing writes out what is still buffered, so the stream is tested afterwards; this also
        // catches a write that failed earlier, as the failed state stays set.
        hashes_.close();
        if (!hashes_) error_ = options_.hashesPath + ": the hashes could not be written";
    }
    result_.error = error_;
    return result_;
}

}  // namespace content
