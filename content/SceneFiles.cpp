// The game's scenes as files: registering them from the content folder,
// checking them, and writing what the build list's builders make.
#include "content/SceneFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneWriter.h"

namespace content {

using namespace engine;

namespace {
constexpr const char* kBuildList = "build.json";

std::string SceneResource(const std::string& name) { return "scenes/" + name; }

/// A runtime of its own unless one is running (a tool's, a test's).
std::unique_ptr<Runtime> OwnRuntime() {
    if (Runtime::Current()) return nullptr;
    RuntimeOptions options;
    options.logToStderr = false;
    options.contentDir = CRAWLSPACE_CONTENT_DIR;
    return std::make_unique<Runtime>(options);
}

/// The scene names of a build list in order; what is wrong with it goes to problems.
std::vector<std::string> ReadBuildList(const std::string& text, const std::string& file,
                                       std::vector<std::string>& problems) {
    std::vector<std::string> names;
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
        problems.push_back(file + ": expected { \"scenes\": [ names in build order ] }");
        return names;
    }
    for (const auto& name : list["scenes"]) {
        if (!name.is_string() || !IsSafeResourceName(name.get<std::string>())) {
            problems.push_back(file + ": " + name.dump() + " is not a scene name");
            continue;
        }
        names.push_back(name.get<std::string>());
    }
    return names;
}

int CheckBuildList(const std::string& text, const std::string& path, std::ostream& out) {
    std::vector<std::string> problems;
    for (const std::string& name : ReadBuildList(text, path, problems)) {
        std::error_code ec;
        auto scene = std::filesystem::path(path).parent_path() / (SceneResource(name) + ".json");
        if (!std::filesystem::is_regular_file(scene, ec))
            problems.push_back(path + ": scene \"" + name + "\" has no file " + SceneResource(name) + ".json");
    }
    for (const std::string& p : problems) out << p << '\n';
    return static_cast<int>(problems.size());
}
}  // namespace

void RegisterSceneFiles() {
    // The build order is data too: build.json lists the scenes, the first one is build index 0.
    auto text = Resources::LoadText(kBuildList);
    if (!text) return;
    std::vector<std::string> problems;
    for (const std::string& name : ReadBuildList(*text, kBuildList, problems))
        SceneFile::AddToBuild(name, SceneResource(name));
    for (const std::string& p : problems) Log::Error(p);
}

const std::vector<std::string>& BuildListScenes() {
    // Read straight from the folder: the runner checks a scene name before any runtime exists.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found, problems;
        std::ifstream in(std::filesystem::path(CRAWLSPACE_CONTENT_DIR) / kBuildList, std::ios::binary);
        if (!in) return found;
        std::ostringstream text;
        text << in.rdbuf();
        found = ReadBuildList(text.str(), kBuildList, problems);
        return found;
    }();
    return names;
}

std::vector<SavedScene> SaveScenes(std::vector<SceneFileProblem>& problems) {
    auto own = OwnRuntime();
    RegisterScenes();
    std::vector<SavedScene> saved;
    for (int index = 0; index < SceneManager::sceneCountInBuildSettings(); ++index) {
        SavedScene scene{SceneManager::GetSceneNameByBuildIndex(index), {}};
        SceneBuilder builder = SceneManager::GetBuilderByBuildIndex(index);
        // The file holds what the builder made, before anything woke and changed it.
        BuildScope scope;
        std::size_t before = SceneManager::GetActiveScene().rootCount();
        if (builder) builder(SceneManager::GetActiveScene());
        std::vector<SceneObject*> roots = SceneManager::GetActiveScene().GetRootGameObjects();
        roots.erase(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(before));
        std::size_t first = problems.size();
        scene.text = SceneWriter::Scene(roots, &problems);
        for (std::size_t i = first; i < problems.size(); ++i) problems[i].file = SceneResource(scene.name) + ".json";
        for (SceneObject* root : roots) DestroyImmediate(root);
        saved.push_back(std::move(scene));
    }
    return saved;
}

bool SaveScenesTo(const std::string& dir, std::vector<SceneFileProblem>& problems) {
    namespace fs = std::filesystem;
    auto own = OwnRuntime();
    bool ok = true;
    nlohmann::json names = nlohmann::json::array();
    for (const SavedScene& scene : SaveScenes(problems)) {
        names.push_back(scene.name);
        ok &= SceneWriter::WriteFile((fs::path(dir) / (SceneResource(scene.name) + ".json")).string(), scene.text);
    }
    nlohmann::json list = {{"scenes", names}};
    ok &= SceneWriter::WriteFile((fs::path(dir) / kBuildList).string(), list.dump(2) + "\n");
    return ok;
}

int CheckFiles(const std::vector<std::string>& paths, std::ostream& out) {
    auto own = OwnRuntime();
    if (own) RegisterScenes();  // the assets and resources code makes
    // A folder stands for the .json files under it, in name order, as a designer checks a whole content tree.
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (!std::filesystem::is_directory(path, ec)) {
            files.push_back(path);
            continue;
        }
        std::vector<std::string> found;
        for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".json") found.push_back(it->path().string());
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    int count = 0;
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            out << path << ": cannot be read\n";
            ++count;
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (std::filesystem::path(path).filename() == kBuildList) {
            count += CheckBuildList(text.str(), path, out);
            continue;
        }
        for (const SceneFileProblem& p : SceneFile::Check(text.str(), path)) {
            out << p.Text() << '\n';
            ++count;
        }
    }
    return count;
}

}  // namespace content
