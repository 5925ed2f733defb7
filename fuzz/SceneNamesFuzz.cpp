// Scene names and build indices, whatever bytes they hold, in any order of
// loads and unloads. A registered name builds exactly that scene and nothing
// else; any other name or index is one logged error and changes nothing; the
// loaded scenes always match a plain model of single and additive loads.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

#include "FuzzCheck.h"

namespace {

// The position here is also the build index that op 3 loads by, so the order must match the order
// of the AddToBuild calls.
const std::vector<std::string> kRegistered = {"Alpha", "Beta", "\xC3\x9C"};

struct Game {
    // Never deleted: a runtime ending after main would outlive the engine's own statics.
    engine::Runtime* runtime = nullptr;
    // Builder runs per scene name, counted over the whole process and never reset; each op
    // compares against a copy taken just before it.
    std::map<std::string, int> builds;
};

Game& TheGame() {
    static Game game = [] {
        Game g;
        engine::RuntimeOptions o;
        o.logToStderr = false;
        o.settingsPath = "/dev/null/none";
        o.sceneLoadFrames = 1;
        g.runtime = new engine::Runtime(o);
        return g;
    }();
    // Runs once, after game is constructed. The builders call TheGame() again, which works only
    // when both statics are initialised, so no builder may run during registration itself.
    static bool registered = [] {
        for (const std::string& name : kRegistered)
            engine::SceneManager::AddToBuild(name, [name](engine::Scene) {
                ++TheGame().builds[name];
                engine::SceneObject::Create(name);
            });
        return true;
    }();
    (void)registered;
    return game;
}

// Names in scene index order, so comparing with the model also checks load order and duplicates.
std::vector<std::string> Loaded() {
    std::vector<std::string> names;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        names.push_back(engine::SceneManager::GetSceneAt(i).name());
    return names;
}

bool IsRegistered(const std::string& name) {
    for (const std::string& r : kRegistered)
        if (r == name) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game& game = TheGame();
    // Drops whatever scenes the previous input left, so each input starts from the same single
    // scene.
    engine::SceneManager::LoadScene("Alpha");
    std::vector<std::string> model = {"Alpha"};
    FUZZ_CHECK(Loaded() == model, "a single load did not replace every scene");

    std::size_t i = 0;
    // Past the end every byte reads as 0, so a cut-off op still completes: the lone byte 3 loads
    // index 0, "Alpha", additively.
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    // Picks 0 to 2 (mod 8) give a registered name, so 9 gives "Beta"; 3 gives a fixed name that is
    // never registered; 4 to 7 take raw bytes from the input.
    auto name = [&]() {
        const std::uint8_t pick = next();
        if (pick % 8 < kRegistered.size()) return kRegistered[pick % 8];
        if (pick % 8 == 3) return std::string("DontDestroyOnLoad");
        std::size_t length = std::min<std::size_t>(next() % 16, size - std::min(i, size));
        std::string s(reinterpret_cast<const char*>(data) + i, length);
        i += length;
        return s;
    };

    engine::LogCapture log;
    while (i < size) {
        const std::uint8_t op = next();
        const std::string n = name();
        const int errors = log.Count(engine::LogType::Error);
        std::map<std::string, int> builds = game.builds;
        bool fails = false;
        switch (op % 4) {
            case 0:
            case 1: {
                const auto mode = op % 4 == 0 ? engine::LoadSceneMode::Single : engine::LoadSceneMode::Additive;
                FUZZ_CHECK(engine::SceneManager::IsRegistered(n) == IsRegistered(n),
                           "IsRegistered(" + fuzz::Shown(n) + ")");
                engine::SceneManager::LoadScene(n, mode);
                fails = !IsRegistered(n);
                if (!fails) {
                    // A single load replaces the list and an additive one appends, even when the
                    // name is already loaded, so duplicates are expected.
                    if (mode == engine::LoadSceneMode::Single) model.clear();
                    model.push_back(n);
                    ++builds[n];
                }
                break;
            }
            case 2: {
                // With duplicates the first match goes: unloading "Alpha" from Alpha, Beta, Alpha
                // must leave Beta, Alpha.
                auto found = std::find(model.begin(), model.end(), n);
                auto operation = engine::SceneManager::UnloadSceneAsync(n);
                fails = found == model.end();
                FUZZ_CHECK(operation && operation->failed() == fails, "unloading " + fuzz::Shown(n));
                // Failure is known at the call, but the scene leaves during this frame, so the
                // tick must precede the comparison with the model.
                game.runtime->Tick(0.02f);
                FUZZ_CHECK(operation->isDone(), "an unload did not finish in its frame");
                if (!fails) model.erase(found);
                break;
            }
            case 3: {
                // The signed cast makes negative indices reachable: byte 255 becomes -1, while
                // only 0 to 2 are valid.
                const int index = static_cast<std::int8_t>(next());
                const bool valid = index >= 0 && index < static_cast<int>(kRegistered.size());
                engine::SceneManager::LoadScene(index, engine::LoadSceneMode::Additive);
                fails = !valid;
                if (valid) {
                    model.push_back(kRegistered[static_cast<std::size_t>(index)]);
                    ++builds[kRegistered[static_cast<std::size_t>(index)]];
                }
                break;
            }
        }
        // Exact in both directions: a refused op logs one error, a successful one logs none.
        FUZZ_CHECK(log.Count(engine::LogType::Error) - errors == (fails ? 1 : 0),
                   "op " + std::to_string(op % 4) + " on " + fuzz::Shown(n) + ": errors differ");
        FUZZ_CHECK(Loaded() == model,
                   "the loaded scenes differ after op " + std::to_string(op % 4) + " on " + fuzz::Shown(n));
        // The copy was raised only for the scene this op should build, so an extra, repeated or
        // skipped builder run shows up here.
        FUZZ_CHECK(builds == game.builds, "a builder ran that was not asked for");
    }
    return 0;
}
