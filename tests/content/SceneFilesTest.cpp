// The game's content as files: every declared type saves and reads back, and
// each scene of the game read and written again is the same.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/Demo.h"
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

// File -> scene -> file gives the same objects, fields and references for every scene of the game
// (the same JSON; a hand edit may lay the text out as it likes).
TEST_F(SceneFilesTest, EveryGameSceneRoundTripsThroughItsFile) {
    std::vector<SceneFileProblem> problems;
    auto scenes = content::SaveScenes(problems);
    EXPECT_TRUE(problems.empty()) << Problems(problems);
    ASSERT_EQ(scenes.size(), 8u);
    for (const content::SavedScene& scene : scenes) {
        std::ifstream in(std::filesystem::path(CRAWLSPACE_CONTENT_DIR) / "scenes" / (scene.name + ".json"));
        ASSERT_TRUE(in) << scene.name;
        EXPECT_EQ(nlohmann::json::parse(scene.text), nlohmann::json::parse(in)) << scene.name;
    }
}

// The runner knows scenes and levels from the build list, so a level added there is one without code.
TEST(BuildListTest, ScenesAndLevelsComeFromTheBuildList) {
    const auto& scenes = content::BuildListScenes();
    ASSERT_EQ(scenes.size(), 8u);
    EXPECT_EQ(scenes.front(), "Framework");
    const struct {
        const char* name;
        bool scene, level;
    } cases[] = {{"Framework", true, false}, {"Title", true, false},       {"Level1", true, true},
                 {"Level4", true, true},     {"DeathScreen", true, false}, {"EndScreen", true, false},
                 {"Level9", false, false},   {"", false, false},           {"../build", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(content::IsScene(c.name), c.scene) << c.name;
        EXPECT_EQ(content::IsLevel(c.name), c.level) << c.name;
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
    // The build list is checked as one: each scene it names has its file.
    std::ofstream(dir / "build.json") << R"({ "scenes": ["Here", "Gone"] })";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Here.json") << R"({ "format": 1, "objects": [] })";
    std::ostringstream list;
    EXPECT_EQ(content::CheckFiles({(dir / "build.json").string(), (dir / "scenes").string()}, list), 1);
    EXPECT_NE(list.str().find("scene \"Gone\" has no file scenes/Gone.json"), std::string::npos) << list.str();
    std::filesystem::remove_all(dir);
}

}  // namespace
