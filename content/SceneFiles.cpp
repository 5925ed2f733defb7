// The game's scenes as files: writing them from the C++ builders, registering
// them from the content folder once they are files, and checking them.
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
}  // namespace

void RegisterSceneFiles() {
    // The build order is data too: build.json lists the scenes, the first one is build index 0.
    auto text = Resources::LoadText(kBuildList);
    if (!text) return;
    nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
        Log::Error(std::string(kBuildList) + ": expected { \"scenes\": [ names in build order ] }");
        return;
    }
    for (const auto& name : list["scenes"]) {
        if (!name.is_string() || !IsSafeResourceName(name.get<std::string>())) {
            Log::Error(std::string(kBuildList) + ": " + name.dump() + " is not a scene name");
            continue;
        }
        SceneFile::AddToBuild(name.get<std::string>(), SceneResource(name.get<std::string>()));
    }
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
    // Conversion aid: the shared assets and templates code made, as files.
    for (const char* name : {"assets/PlayerState", "assets/MaxSlideSpeed", "assets/CrawlCooldown", "assets/ScareMeter",
                             "assets/Music", "assets/LevelCounter", "assets/Fun", "assets/FunBonus", "assets/LastNote",
                             "assets/Sensitivity", "assets/FieldOfView"}) {
        auto asset = Resources::FindAsset(name);
        if (!asset) continue;
        ok &= SceneWriter::WriteFile((fs::path(dir) / (std::string(name) + ".json")).string(),
                                     SceneWriter::Asset(*asset, &problems));
    }
    for (const char* name : {"prefabs/UIClick", "prefabs/UITyping", "prefabs/PooledSound", "prefabs/Sun",
                             "prefabs/FallenCrate", "prefabs/SwingDoor"}) {
        auto prefab = std::dynamic_pointer_cast<Prefab>(Resources::FindAsset(name));
        if (!prefab) continue;
        BuildScope scope;
        SceneObject& holder = SceneObject::Create("holder");
        holder.SetActive(false);  // nothing wakes
        SceneObject* root = Instantiate(prefab, &holder.transform());
        root->name(prefab->name);
        ok &= SceneWriter::WriteFile((fs::path(dir) / (std::string(name) + ".json")).string(),
                                     SceneWriter::Prefab(*root, &problems));
        DestroyImmediate(holder);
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
        for (const SceneFileProblem& p : SceneFile::Check(text.str(), path)) {
            out << p.Text() << '\n';
            ++count;
        }
    }
    return count;
}

}  // namespace content
