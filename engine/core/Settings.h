#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Stored integers by key, kept in one JSON file. Loaded on first use; a
/// missing file reads as empty. Nothing the file held is ever lost: a corrupt
/// file reads as empty, is reported once in the log and is set aside beside
/// the file ("<file>.corrupt", then ".corrupt.2" ... up to kCorruptCopies, never
/// over an earlier copy); a file that cannot be read or set aside stays where
/// it is and no Save writes over it until it has been moved away.
/// Save writes atomically: a temporary file of its own (unique per save, so
/// two processes never share one), flushed to disk, then a rename.
class SettingsStore {
public:
    /// Copies of corrupt files kept beside the file; once all are taken, the next corrupt file stays in place.
    static constexpr int kCorruptCopies = 10;

    explicit SettingsStore(std::string path);
    ~SettingsStore();

    int GetInt(const std::string& key, int defaultValue = 0);
    /// Stores the value; a key that is not UTF-8 text cannot be written to the file and is refused (logged).
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    /// Writes the file if anything changed; returns false (and logs) on failure
    /// or while saving is held back. Never throws.
    bool Save();
    const std::string& path() const { return path_; }
    /// Whether saves are held back because the file in place could not be read or set aside.
    bool saveHeldBack() const { return holdSaves_; }

private:
    void EnsureLoaded();
    bool WriteFile();
    std::string path_;
    std::map<std::string, std::int32_t> values_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool holdSaves_ = false;
};

/// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view text);

/// Static view of the current runtime's stored settings.
class Settings {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Save();
};

/// The settings file's place when the runtime is not told: the user's data folder.
std::string DefaultSettingsPath();

}  // namespace engine
