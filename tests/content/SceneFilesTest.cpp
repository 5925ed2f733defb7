// The game's content as files: every declared type saves and reads back, and
// each scene built in code, written, read back and written again is the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/SceneFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneWriter.h"

using namespace engine;

namespace {

std::string Problems(const std::vector<SceneFileProblem>& problems) {
    std::string s;
    for (auto& p : problems) s += p.Text() + "\n";
    return s;
}

class SceneFilesTest : public ::testing::Test {
protected:
    SceneFilesTest() {
        RuntimeOptions options;
        options.logToStderr = false;
        options.contentDir = CRAWLSPACE_CONTENT_DIR;
        runtime_ = std::make_unique<Runtime>(options);
    }
    std::unique_ptr<Runtime> runtime_;
};

// Keeps the declarations honest: a fresh one of every component type writes
// without a problem and its file reads back without one.
TEST_F(SceneFilesTest, EveryDeclaredComponentSavesAndLoadsAtItsDefaults) {
    // Linked in although no code here names them: files can name every type.
    for (const char* name : {"CrawlingMonsterBehavior", "PatrolMonsterBehavior", "DoorBehavior", "SOReseter", "Slider"})
        EXPECT_NE(FieldRegistry::Find(name), nullptr) << name;
    for (const TypeFields* type : FieldRegistry::All()) {
        if (type->kind != FieldOwnerKind::Component || !type->addTo) continue;
        BuildScope scope;
        SceneObject& object = SceneObject::Create(type->name);
        object.SetActive(false);
        type->addTo(object);
        std::vector<SceneFileProblem> problems;
        std::string text = SceneWriter::Scene({&object}, &problems);
        EXPECT_TRUE(problems.empty()) << type->name << "\n" << Problems(problems);
        problems = SceneFile::Check(text, type->name + ".json");
        EXPECT_TRUE(problems.empty()) << type->name << "\n" << Problems(problems) << text;
        for (const FieldInfo& f : type->fields)
            EXPECT_FALSE(f.kind == "enum" && f.names.empty())
                << type->name << "." << f.name << " has no enumerator names";
        DestroyImmediate(object);
    }
}

// Code -> file -> scene -> file gives the same file for every scene of the
// game. What a file cannot hold yet (listed by save-scenes) is left out of both.
TEST_F(SceneFilesTest, EveryGameSceneRoundTripsThroughItsFile) {
    std::vector<SceneFileProblem> saving;
    auto scenes = content::SaveScenes(saving);
    ASSERT_FALSE(scenes.empty());
    for (const content::SavedScene& scene : scenes) {
        std::string again;
        std::vector<SceneFileProblem> problems;
        {
            BuildScope scope;
            std::size_t before = SceneManager::GetActiveScene().rootCount();
            problems = SceneFile::BuildText(scene.text, scene.name + ".json");
            auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
            roots.erase(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(before));
            again = SceneWriter::Scene(roots, &problems);
            for (SceneObject* r : roots) DestroyImmediate(r);
        }
        EXPECT_TRUE(problems.empty()) << scene.name << "\n" << Problems(problems);
        EXPECT_EQ(again, scene.text) << scene.name;
    }
}

TEST_F(SceneFilesTest, CheckPrintsEveryProblemWithItsPlace) {
    std::ostringstream out;
    EXPECT_EQ(content::CheckFiles({"no/such/file.json"}, out), 1);
    EXPECT_EQ(out.str(), "no/such/file.json: cannot be read\n");

    // A folder is the .json files under it; other files there are not scene files.
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "check_folder";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "nested");
    std::ofstream(dir / "nested" / "broken.json") << "{";
    std::ofstream(dir / "notes.txt") << "{";
    std::ostringstream folder;
    EXPECT_EQ(content::CheckFiles({dir.string()}, folder), 1);
    EXPECT_NE(folder.str().find("broken.json"), std::string::npos) << folder.str();
    EXPECT_EQ(folder.str().find("notes.txt"), std::string::npos) << folder.str();
    std::filesystem::remove_all(dir);
}

}  // namespace
