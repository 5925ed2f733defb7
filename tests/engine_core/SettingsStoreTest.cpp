// The settings store loses nothing: every corrupt file is kept, a file that
// cannot be set aside is never written over, keys that cannot be stored are
// refused where they are set, and concurrent saves never show a half file.
#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "EngineTest.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Keeps the settings file in the test's temporary folder and reads and writes it as raw bytes, so
// the tests can compare exact file contents without going through the store.
class SettingsStoreTest : public testing_support::EngineTest {
protected:
    std::string File() { return (TempDir() / "prefs.json").string(); }
    static void Write(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so a store opened next finds
        // the whole text on disk.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Gives the name expected for the n-th set-aside copy: n = 1 yields "prefs.json.corrupt", n =
    // 2 yields "prefs.json.corrupt.2".
    static std::string CopyName(const std::string& file, int n) {
        return file + ".corrupt" + (n == 1 ? std::string() : "." + std::to_string(n));
    }
};

TEST_F(SettingsStoreTest, EveryCorruptFileIsKeptBesideTheFileUpToTheLimit) {
    const std::string file = File();
    // Each round overwrites the file the previous round saved with new broken text, so the next
    // store has to find the next free copy name. The number in the text shows later that no copy
    // was replaced or mixed up.
    for (int n = 1; n <= SettingsStore::kCorruptCopies; ++n) {
        Write(file, "{broken " + std::to_string(n));
        SettingsStore store(file);
        EXPECT_FALSE(store.HasKey("a"));
        store.SetInt("a", n);
        EXPECT_TRUE(store.Save()) << n;
    }
    for (int n = 1; n <= SettingsStore::kCorruptCopies; ++n)
        EXPECT_EQ(Read(CopyName(file, n)), "{broken " + std::to_string(n)) << CopyName(file, n);
    EXPECT_EQ(log().Count("is corrupt", LogType::Warning), SettingsStore::kCorruptCopies);
    EXPECT_EQ(SettingsStore(file).GetInt("a"), SettingsStore::kCorruptCopies);
}

TEST_F(SettingsStoreTest, ACorruptFileThatCannotBeSetAsideIsNeverWrittenOver) {
    const std::string file = File();
    // Takes every copy name in advance, so the store has nowhere to move the corrupt file.
    for (int n = 1; n <= SettingsStore::kCorruptCopies; ++n) Write(CopyName(file, n), "earlier copy");
    // Valid JSON, but an array rather than an object of keys, which also counts as corrupt.
    Write(file, "[\"the newest\"]");
    {
        SettingsStore store(file);
        EXPECT_EQ(store.GetInt("a", 7), 7);
        EXPECT_TRUE(store.saveHeldBack());
        // The 10 is spelled out in the expected text, so this check has to change along with
        // kCorruptCopies.
        EXPECT_TRUE(log().Contains("could not be set aside (all 10 places for copies are taken)", LogType::Warning));
        store.SetInt("a", 1);
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log().Contains("Settings are not saved: '" + file + "'", LogType::Error));
        EXPECT_EQ(Read(file), "[\"the newest\"]");

        // Once it has been moved away, the next save goes through.
        fs::rename(file, file + ".mine");
        // The value set while saving was held back is still in memory, so this save writes a = 1,
        // which a fresh store reads below.
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.saveHeldBack());
    }
    EXPECT_EQ(SettingsStore(file).GetInt("a"), 1);
    EXPECT_EQ(Read(file + ".mine"), "[\"the newest\"]");
    EXPECT_EQ(Read(CopyName(file, 3)), "earlier copy");
}

TEST_F(SettingsStoreTest, KeysThatAreNotUtf8AreRefusedWhereTheyAreSet) {
    struct Case {
        const char* key;
        bool utf8;
    };
    const Case cases[] = {
        {"BGM_TYPE", true},
        {"", true},
        {"\xD0\xBA\xD0\xBB", true},  // Cyrillic
        {"\xF0\x9F\x8E\xB5", true},  // U+1F3B5
        {"\xFF", false},
        {"\xC3\x28", false},  // a lead byte without its continuation
        {"\xC0\xAF", false},
        {"\xE0\x80\xAF", false},  // overlong forms
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},  // a surrogate, past U+10FFFF
        {"\xE2\x82", false},
        {"a\x80", false},
    };
    const std::string file = File();
    {
        SettingsStore store(file);
        for (const Case& c : cases) {
            // Cleared for each key, so the count below belongs to this key alone.
            log().Clear();
            store.SetInt(c.key, 5);
            EXPECT_EQ(store.HasKey(c.key), c.utf8) << testing::PrintToString(c.key);
            EXPECT_EQ(log().Count("is not UTF-8 text; it is not stored", LogType::Error), c.utf8 ? 0 : 1)
                << testing::PrintToString(c.key);
        }
        // The refused keys must not make the save of the accepted ones fail.
        EXPECT_TRUE(store.Save());
    }
    // Reads from disk again to show that the accepted keys, the empty one included, survive the
    // round trip.
    SettingsStore reread(file);
    for (const Case& c : cases) EXPECT_EQ(reread.HasKey(c.key), c.utf8) << testing::PrintToString(c.key);
}

TEST_F(SettingsStoreTest, TheRuntimeShutsDownCleanlyAfterARefusedKey) {
    // Once ended the process with terminate when the runtime's last save threw.
    Settings::SetInt("\xFF\xFE", 1);
    Settings::SetInt("kept", 2);
    // The single error comes from the refused key; storing "kept" adds none.
    EXPECT_EQ(Errors(), 1);
    EXPECT_NO_THROW(Settings::Save());
    EXPECT_EQ(SettingsStore(runtime().settings().path()).GetInt("kept"), 2);
}

// Two writers, each with its own store, save to one path while a reader keeps parsing whatever is
// there.
TEST_F(SettingsStoreTest, ConcurrentSavesNeverShowAReaderAHalfWrittenFile) {
    const std::string file = File();
    std::atomic<bool> done{false};
    std::atomic<int> unreadable{0}, failedSaves{0};
    // The bases keep the values apart (0 to 149 and 1000 to 1149), but both writers use the same
    // 20 keys. A complete file therefore has exactly 20 entries, whichever writer saved last.
    auto writer = [&](int base) {
        SettingsStore store(file);
        for (int i = 0; i < 150; ++i) {
            for (int k = 0; k < 20; ++k) store.SetInt("key" + std::to_string(k), base + i);
            if (!store.Save()) ++failedSaves;
        }
    };
    std::thread reader([&] {
        while (!done) {
            std::ifstream in(file, std::ios::binary);
            // Until the first save there is no file to open, which is not a half-written one.
            if (!in) continue;
            std::stringstream s;
            s << in.rdbuf();
            // With exceptions turned off, broken text comes back as a discarded value that can be
            // counted. An exception leaving the thread function would end the process.
            auto json = nlohmann::json::parse(s.str(), nullptr, false);
            if (json.is_discarded() || json.size() != 20) ++unreadable;
        }
    });
    std::thread a(writer, 0), b(writer, 1000);
    a.join();
    b.join();
    // Set only after both writers have finished, so the reader overlaps all of their saves. It is
    // joined before the counters are checked.
    done = true;
    reader.join();
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(unreadable, 0);
    for (auto& entry : fs::directory_iterator(TempDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "left: " << entry.path();
}

}  // namespace
