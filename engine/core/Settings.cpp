#include "engine/core/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace fs = std::filesystem;

std::string DefaultSettingsPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "crawlspace" / "settings.json").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "crawlspace" / "settings.json").string();
    return "crawlspace-settings.json";
}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

SettingsStore::~SettingsStore() = default;

void SettingsStore::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    if (!fs::exists(status)) return;
    if (!fs::is_regular_file(status)) {
        // A device, a folder or a pipe is never read, renamed or replaced: that could take it from the system.
        Log::Warning("Settings path '" + path_ + "' is not a regular file; settings are not stored");
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    try {
        auto json = nlohmann::json::parse(text.str());
        if (!json.is_object()) {
            problem = "it does not hold an object of keys";
        } else {
            for (auto& [key, value] : json.items()) {
                if (!value.is_number_integer()) {
                    problem = "the value of '" + key + "' is not an integer";
                    break;
                }
                auto v = value.get<std::int64_t>();
                if (v < INT32_MIN || v > INT32_MAX) {
                    problem = "the value of '" + key + "' is out of range";
                    break;
                }
                values_[key] = static_cast<std::int32_t>(v);
            }
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (problem.empty()) return;
    values_.clear();
    // Keep the unreadable file beside the new one rather than overwrite it.
    std::string aside = path_ + ".corrupt";
    fs::rename(path_, aside, ec);
    Log::Warning("Settings file '" + path_ + "' is corrupt (" + problem + "); starting with empty settings" +
                 (ec ? std::string() : ", the old file is kept as '" + aside + "'"));
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) {
    EnsureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_ = true;
}

bool SettingsStore::HasKey(const std::string& key) {
    EnsureLoaded();
    return values_.count(key) != 0;
}

void SettingsStore::DeleteKey(const std::string& key) {
    EnsureLoaded();
    if (values_.erase(key)) dirty_ = true;
}

void SettingsStore::DeleteAll() {
    EnsureLoaded();
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool SettingsStore::Save() {
    if (!dirty_) return true;
    nlohmann::json json = nlohmann::json::object();
    for (auto& [k, v] : values_) json[k] = v;
    std::error_code ec;
    fs::path target(path_);
    if (const fs::file_status status = fs::status(target, ec); fs::exists(status) && !fs::is_regular_file(status)) {
        Log::Error("Settings could not be saved: '" + path_ + "' is not a regular file");
        return false;
    }
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string temp = path_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        out.flush();
        if (!out) {
            Log::Error("Settings could not be written to '" + temp + "'");
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        Log::Error("Settings could not be saved to '" + path_ + "': " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    dirty_ = false;
    return true;
}

namespace {
SettingsStore* Store() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->settings() : nullptr;
}
}  // namespace

int Settings::GetInt(const std::string& key, int defaultValue) {
    auto* s = Store();
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}
void Settings::SetInt(const std::string& key, int value) {
    if (auto* s = Store()) s->SetInt(key, value);
}
bool Settings::HasKey(const std::string& key) {
    auto* s = Store();
    return s && s->HasKey(key);
}
void Settings::DeleteKey(const std::string& key) {
    if (auto* s = Store()) s->DeleteKey(key);
}
void Settings::DeleteAll() {
    if (auto* s = Store()) s->DeleteAll();
}
bool Settings::Save() {
    auto* s = Store();
    return s && s->Save();
}

}  // namespace engine
