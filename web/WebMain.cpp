// crawlspace in a browser: the page's script feeds touches, mouse and keys in
// (through the desktop player's mapping, app/ControlMapping), plays the host
// activity, and keeps the stored settings in IndexedDB. The game runs one frame per
// animation frame of the page and draws on the canvas's WebGL 2 context.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/Demo.h"
#include "content/Scenes.h"
#include "content/Session.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/gl/GlFrameRenderer.h"
#include "engine/host/Host.h"
#include "engine/host/HostActivity.h"
#include "engine/input/Input.h"
#include "engine/rendering/RenderService.h"
#include "engine/ui/RectTransform.h"

#include "app/ControlMapping.h"
#include "web/WebAudioBackend.h"
#include "web/WebGlContext.h"

namespace {

// The page's host object; it answers later through crawlspace_host_answer.
// (The formatter would take JavaScript for C++: the page's code stays out of its way.)
// clang-format off
EM_JS(int, PageHostInvoke, (const char* method, int count, const char* a, const char* b, const char* c), {
    var args = [];
    if (count > 0) args.push(UTF8ToString(a));
    if (count > 1) args.push(UTF8ToString(b));
    if (count > 2) args.push(UTF8ToString(c));
    return Module.crawlspaceHost ? Module.crawlspaceHost.invoke(UTF8ToString(method), args) : 0;
});

// A content file that did not load is named on the page; the game goes on without it.
EM_JS(void, PageContentMissing, (const char* text), {
    if (Module.crawlspaceContentMissing) Module.crawlspaceContentMissing(UTF8ToString(text));
});
// clang-format on

bool NamesMissingContent(const std::string& text) {
    return (text.rfind("Resource '", 0) == 0 && text.find("' not found") != std::string::npos) ||
           text.find(": cannot read ") != std::string::npos;
}

class WebHost : public engine::HostActivity {
public:
    void Invoke(const std::string& method, const std::vector<std::string>& args) override {
        if (args.size() > 3) throw engine::HostCallError("the page's host takes at most three strings");
        const char* a[3] = {"", "", ""};
        for (std::size_t i = 0; i < args.size(); ++i) a[i] = args[i].c_str();
        if (!PageHostInvoke(method.c_str(), static_cast<int>(args.size()), a[0], a[1], a[2]))
            throw engine::HostCallError("the page's host cannot serve " + method);
    }
    std::string name() const override { return "web"; }
};

// The page and its tests see every answer's fate in the console.
void LogAnswer(const std::string& object, const std::string& method, const std::string& value, bool reached) {
    engine::Log::Info("host answer: " + object + "." + method + "(\"" + value + "\")" + (reached ? "" : " dropped"));
}

// The page's fullscreen and pointer lock, which the mapping asks for.
// clang-format off
EM_JS(void, PageFullscreen, (), {
    if (Module.crawlspaceFullscreen) Module.crawlspaceFullscreen();
});
EM_JS(void, PageRelativeMouse, (int on), {
    if (Module.crawlspaceRelativeMouse) Module.crawlspaceRelativeMouse(on != 0);
});
// clang-format on

// The drawing context; nullptr (and said once in the log) where the browser has no WebGL 2.
std::unique_ptr<engine::RenderContext> MakeContext() {
    std::string reason;
    auto context = web::WebGlContext::Create("#canvas", reason);
    if (!context) engine::Log::Error("Renderer: " + reason + "; the game runs undrawn");
    return context;
}

std::unique_ptr<engine::Runtime> runtime;
std::unique_ptr<app::ControlMapping> controls;
double lastFrame = 0;
std::vector<double> frameMillis;  // how long each game frame took, for the benchmark

void Frame() {
    const double now = emscripten_get_now();
    const float delta = lastFrame == 0 ? 0.0f : static_cast<float>((now - lastFrame) / 1000.0);
    lastFrame = now;
    controls->Update(delta);
    runtime->Tick(delta);
    if (frameMillis.size() < 100000) frameMillis.push_back(emscripten_get_now() - now);
}

// A recording replayed in the page: its frames at their recorded deltas, and its timeline.
struct Replay {
    std::ostringstream timeline;
    std::unique_ptr<content::Session> session;
    int framesPerTick = 1;
    int holdAt = 0;  ///< Stands still after this many frames (0: never), for a look at one frame.
    bool done = false;
    std::string text;
};
std::unique_ptr<Replay> replay;
// The replay's state hash after every frame, as `crawlspace --hashes` writes it.
constexpr const char* kReplayHashes = "/replay.hashes";

void ReplayFrame() {
    for (int i = 0; i < replay->framesPerTick; ++i) {
        if (replay->holdAt > 0 && replay->session->frames() >= replay->holdAt) return;
        if (replay->session->Frame(0)) continue;
        emscripten_cancel_main_loop();
        replay->session->Finish();
        replay->text = replay->timeline.str();
        replay->done = true;
        return;
    }
}

}  // namespace

extern "C" {

/// Starts the game once the page has restored the stored settings.
/// scene: where to start; empty or unknown: the publisher's canvas, as on the phone.
/// The window's size is the canvas's in CSS pixels, the screen's its drawing buffer's.
EMSCRIPTEN_KEEPALIVE void crawlspace_start(int windowWidth, int windowHeight, int width, int height,
                                           const char* scene) {
    // A second start (or one after a replay) begins afresh.
    emscripten_cancel_main_loop();
    replay.reset();
    controls.reset();
    runtime.reset();
    engine::RuntimeOptions options;
    options.seed = static_cast<std::uint64_t>(emscripten_get_now());
    options.settingsPath = "/persist/settings.json";
    options.contentDir = CRAWLSPACE_CONTENT_DIR;
    options.sceneLoadFrames = 5;
    options.screenWidth = width;
    options.screenHeight = height;
    runtime = std::make_unique<engine::Runtime>(options);
    auto context = MakeContext();
    runtime->GetService<engine::RenderService>().renderer(
        context ? std::make_unique<engine::GlFrameRenderer>(std::move(context)) : nullptr);
    runtime->GetService<engine::AudioService>().SetBackend(std::make_unique<web::WebAudioBackend>());
    engine::Host::Use(std::make_shared<WebHost>());
    engine::Host::service().answered.Add(&LogAnswer);
    static const bool watching = [] {
        engine::Log::AddSink([](const engine::LogLine& line) {
            if (line.type == engine::LogType::Error && NamesMissingContent(line.text))
                PageContentMissing(line.text.c_str());
        });
        return true;
    }();
    (void)watching;
    app::ControlMapping::Window window;
    window.toggleFullscreen = [] { PageFullscreen(); };
    window.relativeMouse = [](bool on) { PageRelativeMouse(on ? 1 : 0); };
    controls = std::make_unique<app::ControlMapping>(runtime->input(), std::move(window));
    controls->Resize({windowWidth, windowHeight}, {width, height});
    content::RegisterScenes();
    const std::string start = scene ? scene : "";
    engine::SceneManager::LoadScene(content::IsScene(start) ? start : std::string(content::kFrameworkScene));
    emscripten_set_main_loop(Frame, 0, false);
}

EMSCRIPTEN_KEEPALIVE void crawlspace_resize(int windowWidth, int windowHeight, int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (controls) controls->Resize({windowWidth, windowHeight}, {width, height});
    if (runtime) engine::Screen::SetResolution(width, height);
}

// The page's events, in CSS pixels from the canvas's top left, go through the desktop
// player's mapping.

/// id: the browser's touch identifier; phase: 0 began, 1 moved, 2 ended, 3 cancelled.
EMSCRIPTEN_KEEPALIVE void crawlspace_finger(double id, int phase, float x, float y) {
    if (controls && phase >= 0 && phase <= 3) controls->Finger(static_cast<std::int64_t>(id), phase, {x, y});
}

EMSCRIPTEN_KEEPALIVE void crawlspace_mouse_move(float x, float y) {
    if (controls) controls->MouseMove({x, y});
}

/// Movement while the pointer is locked (the mapping's mouse look).
EMSCRIPTEN_KEEPALIVE void crawlspace_mouse_motion(float dx, float dy) {
    if (controls) controls->MouseMotion({dx, dy});
}

/// button: 0 left, 1 middle, 2 right, as the browser numbers them.
EMSCRIPTEN_KEEPALIVE void crawlspace_mouse_button(int button, int down, float x, float y) {
    static constexpr int kMapped[3] = {0, 2, 1};
    if (controls && button >= 0 && button < 3) controls->MouseButton(kMapped[button], down != 0, {x, y});
}

EMSCRIPTEN_KEEPALIVE void crawlspace_scroll(float dx, float dy) {
    if (controls) controls->Scroll({dx, dy});
}

/// key: the engine's key code, which the page maps from the browser's key names.
EMSCRIPTEN_KEEPALIVE void crawlspace_key(int key, int down) {
    if (controls && key > 0 && key < 512) controls->Key(static_cast<engine::KeyCode>(key), down != 0);
}

EMSCRIPTEN_KEEPALIVE void crawlspace_fullscreen_key() {
    if (controls) controls->FullscreenKey();
}

/// The page lost the focus: every key, button and finger lets go.
EMSCRIPTEN_KEEPALIVE void crawlspace_release_all() {
    if (controls) controls->ReleaseAll();
}

/// The host's answer: delivered on the game's next frame, to host callbacks only.
EMSCRIPTEN_KEEPALIVE void crawlspace_host_answer(const char* object, const char* method, const char* value) {
    if (!runtime || !object || !method) return;
    engine::Host::SendMessage(object, method, value ? value : "");
}

/// A stored setting, for the page's own diagnostics and the tests.
EMSCRIPTEN_KEEPALIVE int crawlspace_setting(const char* key, int fallback) {
    return runtime && key ? engine::Settings::GetInt(key, fallback) : fallback;
}

/// Where a named object is, for the tests: {"screen":[x,y,w,h]} for an interface
/// element, {"world":[x,y,z]} otherwise, {} when nothing of that name is active.
EMSCRIPTEN_KEEPALIVE const char* crawlspace_probe(const char* name) {
    static std::string text;
    text = "{}";
    engine::SceneObject* o = runtime && name ? engine::FindSceneObject(name) : nullptr;
    if (!o) return text.c_str();
    std::ostringstream out;
    if (o->GetComponent<engine::RectTransform>()) {
        const engine::Rect r = engine::RectTransform::Of(*o).screenRect();
        out << "{\"screen\":[" << r.x << "," << r.y << "," << r.width << "," << r.height << "]}";
    } else {
        const engine::Vector3 p = o->transform().position();
        out << "{\"world\":[" << p.x << "," << p.y << "," << p.z << "]}";
    }
    text = out.str();
    return text.c_str();
}

/// Stores a setting as the game's own stores do, for the tests of the browser storage.
EMSCRIPTEN_KEEPALIVE void crawlspace_store_setting(const char* key, int value) {
    if (!runtime || !key) return;
    engine::Settings::SetInt(key, value);
    engine::Settings::Save();
}

/// The frames' times since the last call, {"frames":n,"median":ms,"p95":ms}, and starts afresh.
EMSCRIPTEN_KEEPALIVE const char* crawlspace_frame_times() {
    static std::string text;
    std::vector<double> t;
    t.swap(frameMillis);
    std::sort(t.begin(), t.end());
    auto at = [&](double q) {
        return t.empty() ? 0.0 : t[std::min(t.size() - 1, static_cast<std::size_t>(q * t.size()))];
    };
    std::ostringstream out;
    out << "{\"frames\":" << t.size() << ",\"median\":" << at(0.5) << ",\"p95\":" << at(0.95) << "}";
    text = out.str();
    return text.c_str();
}

/// Replays a recording in the page from start-up to its end: path names a file of the
/// browser's file system, empty the built-in track; drawn on the canvas when draw is 1
/// (one recorded frame per animation frame), else undrawn and many frames at a time.
/// It stands still after holdAt frames when that is above 0. The game that ran stops.
/// crawlspace_replay_timeline gives the timeline at the end; the state hashes of its
/// frames are in /replay.hashes of the browser's file system.
EMSCRIPTEN_KEEPALIVE int crawlspace_replay(const char* path, int draw, int holdAt) {
    emscripten_cancel_main_loop();
    controls.reset();
    runtime.reset();
    replay = std::make_unique<Replay>();
    content::DemoOptions options;
    options.replayPath = path ? path : "";
    options.hashesPath = kReplayHashes;
    options.onStart = [draw](engine::Runtime& r) {
        if (draw == 0) return;
        if (auto context = MakeContext())
            r.GetService<engine::RenderService>().renderer(
                std::make_unique<engine::GlFrameRenderer>(std::move(context)));
    };
    replay->framesPerTick = draw ? 1 : 50;
    replay->holdAt = std::max(0, holdAt);
    replay->session = std::make_unique<content::Session>(options, content::InputSource::Replay, &replay->timeline);
    if (!replay->session->ok()) {
        engine::Log::Error("replay: " + replay->session->error());
        replay->text = replay->session->error() + "\n";
        replay->done = true;
        return 0;
    }
    emscripten_set_main_loop(ReplayFrame, 0, false);
    return 1;
}

/// Frames the replay has run.
EMSCRIPTEN_KEEPALIVE int crawlspace_replay_frames() {
    return replay && replay->session ? replay->session->frames() : 0;
}

/// The replay's timeline once it has ended; empty while it runs.
EMSCRIPTEN_KEEPALIVE const char* crawlspace_replay_timeline() {
    return replay && replay->done ? replay->text.c_str() : "";
}

}  // extern "C"

int main() {
    // The page calls crawlspace_start when the stored settings are back from IndexedDB.
    return 0;
}
