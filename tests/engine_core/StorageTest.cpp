/*
 * Checks what settings and resources do with real files in the test's temporary folder. The
 * settings tests write through one store and read through a second one on the same path, so the
 * answer comes from disk and not from memory. They also start stores on damaged, missing and
 * non-file paths and compare the values, the log and the files left behind. The resource tests
 * point the runtime at a content folder for text, and register assets in memory for lookup by
 * name.
 */
#include <fstream>

#include "EngineTest.h"

using namespace engine;

namespace {

using StorageTest = testing_support::EngineTest;

TEST_F(StorageTest, SettingsRoundTripThroughTheFile) {
    Settings::SetInt("BGM_TYPE", 1);
    Settings::SetInt("BGM_VOLUME_TYPE", 7);
    EXPECT_TRUE(Settings::HasKey("BGM_TYPE"));
    EXPECT_EQ(Settings::GetInt("missing", 42), 42);
    // Deleted before the save, so the second store can show that the removal reached the file too.
    Settings::DeleteKey("BGM_VOLUME_TYPE");
    ASSERT_TRUE(Settings::Save());

    SettingsStore reread(runtime().settings().path());
    EXPECT_EQ(reread.GetInt("BGM_TYPE", 0), 1);
    EXPECT_FALSE(reread.HasKey("BGM_VOLUME_TYPE"));
    for (auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(runtime().settings().path()).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "left: " << entry.path();
}

TEST_F(StorageTest, CorruptSettingsReadAsEmptyAreReportedOnceAndKeptAside) {
    // Out of the stored integer's range on either side, including unsigned values past the signed 64-bit limit.
    for (const char* bad : {"{not json", "[1,2]", "{\"a\": \"text\"}", "{\"a\": 99999999999}", "{\"a\": 2147483648}",
                            "{\"a\": -2147483649}", "{\"a\": 9223372036854775808}", "{\"a\": 18446744073709551615}",
                            "{\"a\": 1.5}", "{\"a\": 1e400}", "{\"a\": true}", "{\"a\": null}", ""}) {
        // The cases share one path, so the copy set aside has to be removed at the end of each. A
        // leftover would satisfy the next case's exists check even if nothing had been set aside.
        auto path = TempDir() / "bad.json";
        { std::ofstream(path) << bad; }
        // A fresh capture for each case keeps the count of one from including earlier cases.
        LogCapture capture;
        SettingsStore store(path.string());
        EXPECT_EQ(store.GetInt("a", -1), -1) << bad;
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(capture.Count("is corrupt", LogType::Warning), 1) << bad;
        EXPECT_TRUE(std::filesystem::exists(path.string() + ".corrupt")) << bad;
        // With the bad file out of the way, the store saves normally again under the original
        // name.
        store.SetInt("a", 5);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(SettingsStore(path.string()).GetInt("a", 0), 5);
        std::filesystem::remove(path.string() + ".corrupt");
    }
}

// A settings path that names a folder or a device (benchmarks pass the null
// device) reads as empty and is never renamed aside or replaced.
TEST_F(StorageTest, ASettingsPathThatIsNoRegularFileIsLeftAlone) {
    const auto path = TempDir() / "settings-folder";
    std::filesystem::create_directory(path);
    LogCapture capture;
    SettingsStore store(path.string());
    EXPECT_EQ(store.GetInt("a", -1), -1);
    store.SetInt("a", 5);
    EXPECT_FALSE(store.Save());
    // The same phrase is expected once at each level: a warning for the path that could not be
    // read, and an error for the save that was refused.
    EXPECT_EQ(capture.Count("not a regular file", LogType::Warning), 1);
    EXPECT_EQ(capture.Count("not a regular file", LogType::Error), 1);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".corrupt"));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST_F(StorageTest, MissingSettingsFileIsEmptyWithoutComplaint) {
    SettingsStore store((TempDir() / "none.json").string());
    EXPECT_EQ(store.GetInt("x", 3), 3);
    EXPECT_EQ(log().Count(LogType::Warning) + log().Count(LogType::Error), 0);
}

TEST_F(StorageTest, TextResourcesStayInsideTheContentFolder) {
    auto dir = TempDir() / "content";
    std::filesystem::create_directories(dir / "lists");
    { std::ofstream(dir / "BadWord.txt") << "word1\nword2\n"; }
    { std::ofstream(dir / "lists" / "names") << "a"; }
    { std::ofstream(TempDir() / "secret.txt") << "outside"; }
    // The link lies inside the content folder under a harmless name, but its target is outside, so
    // the name alone does not show that it must be refused.
    std::filesystem::create_symlink(TempDir() / "secret.txt", dir / "link.txt");
    runtime().resources().contentDir(dir.string());

    // "BadWord" is found as BadWord.txt, while "lists/names" matches a file that has no extension.
    EXPECT_EQ(Resources::LoadText("BadWord").value_or(""), "word1\nword2\n");
    EXPECT_EQ(Resources::LoadText("lists/names").value_or(""), "a");
    for (const char* bad : {"../secret", "/etc/passwd", "lists/../../secret", "a\\b", "", "link"}) {
        EXPECT_FALSE(Resources::LoadText(bad).has_value()) << bad;
    }
    // Six names are tried above; the bound of five leaves room for one of them to fail with
    // another message.
    EXPECT_GE(log().Count("is refused", LogType::Error), 5);
    // A well-formed name without a file is reported as not found rather than refused.
    EXPECT_FALSE(Resources::LoadText("Nothing").has_value());
    EXPECT_TRUE(log().Contains("Resource 'Nothing' not found", LogType::Error));
}

struct WordList : SharedAsset {
    int words = 3;
};

TEST_F(StorageTest, RegisteredAssetsAreFoundByNameAndType) {
    // No file stands behind this name; the lookup returns the registered object.
    Resources::Register("btnManager", std::make_shared<WordList>());
    EXPECT_EQ(Resources::Load<WordList>("btnManager")->words, 3);
    EXPECT_EQ(Resources::Load<WordList>("other"), nullptr);
    EXPECT_TRUE(log().Contains("Resource 'other' not found", LogType::Error));
}

}  // namespace
