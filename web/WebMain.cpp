// crawlspace in a browser: the page's script feeds touches, mouse and keys in,
// plays the host activity, and keeps the stored settings in IndexedDB. The game
// runs one frame per animation frame of the page.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/Demo.h"
#include "content/Scenes.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/host/Host.h"
#include "engine/host/HostActivity.h"
#include "engine/input/Input.h"
#include "engine/rendering/RenderService.h"
#include "engine/ui/RectTransform.h"

#include "web/WebAudioBackend.h"

namespace {

// The page's host object; it answers later through crawlspace_host_answer.
EM_JS(int, PageHostInvoke, (const char* method, int count, const char* a, const char* b, const char* c), {
    const args = [ a, b, c ].slice(0, count).map(p = > UTF8ToString(p));
    return Module.crawlspaceHost ? Module.crawlspaceHost.invoke(UTF8ToString(method), args) : 0;
});

// A content file that did not load is named on the page; the game goes on without it.
EM_JS(void, PageContentMissing, (const char* text), {
    if (Module.crawlspaceContentMissing) Module.crawlspaceContentMissing(UTF8ToString(text));
});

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

std::unique_ptr<engine::Runtime> runtime;
double lastFrame = 0;
std::vector<double> frameMillis;  // how long each game frame took, for the benchmark

void Frame() {
    const double now = emscripten_get_now();
    const float delta = lastFrame == 0 ? 0.0f : static_cast<float>((now - lastFrame) / 1000.0);
    lastFrame = now;
    runtime->Tick(delta);
    if (frameMillis.size() < 100000) frameMillis.push_back(emscripten_get_now() - now);
}

}  // namespace

extern "C" {

/// Starts the game once the page has restored the stored settings.
/// scene: where to start; empty or unknown: the publisher's canvas, as on the phone.
EMSCRIPTEN_KEEPALIVE void crawlspace_start(int width, int height, const char* scene) {
    engine::RuntimeOptions options;
    options.seed = static_cast<std::uint64_t>(emscripten_get_now());
    options.settingsPath = "/persist/settings.json";
    options.contentDir = CRAWLSPACE_CONTENT_DIR;
    options.sceneLoadFrames = 5;
    options.screenWidth = width;
    options.screenHeight = height;
    runtime = std::make_unique<engine::Runtime>(options);
    // The frame renderer arrives with the WebGL context; until then the game runs undrawn.
    runtime->GetService<engine::RenderService>().renderer(nullptr);
    runtime->GetService<engine::AudioService>().SetBackend(std::make_unique<web::WebAudioBackend>());
    engine::Host::Use(std::make_shared<WebHost>());
    engine::Host::service().answered.Add(&LogAnswer);
    engine::Log::AddSink([](const engine::LogLine& line) {
        if (line.type == engine::LogType::Error && NamesMissingContent(line.text))
            PageContentMissing(line.text.c_str());
    });
    content::RegisterScenes();
    const std::string start = scene ? scene : "";
    engine::SceneManager::LoadScene(content::IsScene(start) ? start : std::string(content::kFrameworkScene));
    emscripten_set_main_loop(Frame, 0, false);
}

EMSCRIPTEN_KEEPALIVE void crawlspace_resize(int width, int height) {
    if (width > 0 && height > 0) engine::Screen::SetResolution(width, height);
}

/// phase: 0 began, 1 moved, 2 ended, 3 cancelled. Positions in pixels, origin bottom left.
EMSCRIPTEN_KEEPALIVE void crawlspace_touch(int finger, int phase, float x, float y) {
    if (!runtime) return;
    engine::InputState& in = runtime->input();
    switch (phase) {
        case 0: in.TouchDown(finger, {x, y}); break;
        case 1: in.TouchMove(finger, {x, y}); break;
        case 2: in.TouchUp(finger); break;
        default: in.TouchCancel(finger); break;
    }
}

EMSCRIPTEN_KEEPALIVE void crawlspace_mouse_move(float x, float y) {
    if (runtime) runtime->input().MouseMove({x, y});
}

EMSCRIPTEN_KEEPALIVE void crawlspace_mouse_button(int button, int down) {
    if (runtime && button >= 0 && button < 3) runtime->input().MouseButton(button, down != 0);
}

/// key: the engine's key code, which the page maps from the browser's key names.
EMSCRIPTEN_KEEPALIVE void crawlspace_key(int key, int down) {
    if (runtime && key > 0 && key < 512) runtime->input().Key(static_cast<engine::KeyCode>(key), down != 0);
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

/// The folder the content was packaged under, for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* crawlspace_content_dir() { return CRAWLSPACE_CONTENT_DIR; }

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

/// Plays the built-in track from start-up to the end screen and returns its timeline.
EMSCRIPTEN_KEEPALIVE const char* crawlspace_playthrough() {
    static std::string text;
    emscripten_cancel_main_loop();
    runtime.reset();
    std::ostringstream out;
    content::DemoOptions options;
    options.settingsPath = "/tmp/playthrough-settings.json";
    content::RunDemo(options, &out);
    text = out.str();
    return text.c_str();
}

}  // extern "C"

int main() {
    // The page calls crawlspace_start when the stored settings are back from IndexedDB.
    return 0;
}
