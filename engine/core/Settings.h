#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {

/// Stored integers by key, kept in one JSON file. Loaded on first use; a
/// missing file reads as empty; a corrupt one reads as empty, is reported once
/// in the log and is set aside beside the file (".corrupt") so nothing is lost.
/// Save writes atomically: a temporary file, then a rename.
class SettingsStore {
public:
    explicit SettingsStore(std::string path);
    ~SettingsStore();

    int GetInt(const std::string& key, int defaultValue = 0);
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    /// Writes the file if anything changed; returns false (and logs) on failure.
    bool Save();
    const std::string& path() const { return path_; }

private:
    void EnsureLoaded();
    std::string path_;
    std::map<std::string, std::int32_t> values_;
    bool loaded_ = false;
    bool dirty_ = false;
};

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
