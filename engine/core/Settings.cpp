/*
 * Keeps integer settings in a map in memory and carries them to and from one JSON file. Each
 * lookup or change first passes through EnsureLoaded, which reads the file once, checks it with
 * ParseSettings and renames bad content away with MoveAside. Changes touch only the map and
 * dirty_; Save takes them to disk through WriteFile. holdSaves_ joins the two halves: loading sets
 * it when the file in place must not be replaced, and WriteFile clears it once that path is empty.
 * The static Settings calls forward to the current Runtime's store and fall back to neutral
 * results when there is no runtime.
 */
#include "engine/core/Settings.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace fs = std::filesystem;

std::string DefaultSettingsPath() {
    // A variable that is set but empty counts as unset, so it cannot yield a path that starts at
    // the wrong folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "crawlspace" / "settings.json").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "crawlspace" / "settings.json").string();
    // With neither variable the path is relative, so the file depends on the working directory.
    return "crawlspace-settings.json";
}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

SettingsStore::~SettingsStore() = default;

bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        std::uint32_t cp = 0, min = 0;
        // The lead byte's high bits give the sequence length and its low bits start the code
        // point. min is the smallest value that needs that length: 0xC3 0xA9 starts with cp 3 and
        // ends as (3 << 6) | 0x29 = 0xE9, which is at least 0x80 and passes.
        if ((c & 0xE0) == 0xC0) length = 2, cp = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0) length = 3, cp = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0) length = 4, cp = c & 0x07, min = 0x10000;
        else return false;
        // Checked before the loop, which would otherwise read past the end of a sequence cut
        // short.
        if (i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // 0xC0 0x80 decodes to 0, below its min of 0x80, and is refused as a longer spelling of a
        // one-byte character.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

namespace {

/// The text with every byte that is not printable ASCII written as \xNN, for the log.
std::string Escaped(std::string_view text) {
    std::string out;
    for (char ch : text) {
        // Where char is signed, a byte such as 0xE9 would be widened with its sign and print as
        // FFFFFFE9 without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            out += esc;
        }
    }
    return out;
}

// taken tells the caller to try the next name; failed tells it to stop, with the reason filled in.
enum class Aside { moved, taken, failed };

/// Moves the file to a name that must not exist yet, never over another file,
/// even when another process sets a file aside at the same moment.
Aside MoveAside(const std::string& from, const std::string& to, std::string& reason) {
    // link refuses an existing target in the same step that creates the name, so there is no gap
    // between a check and the move.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return Aside::moved;
        // Copied before the unlink below, which may change errno. That unlink drops the second
        // name, so the file is left under its old one only.
        reason = std::strerror(errno);
        ::unlink(to.c_str());
        return Aside::failed;
    }
    if (errno == EEXIST) return Aside::taken;
    // These errors are taken to mean that a hard link cannot be made here, so the rename below
    // gets a try; other errors end the attempt.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK) {
        reason = std::strerror(errno);
        return Aside::failed;
    }
    // A file system without hard links: the check and the rename are two steps there.
    std::error_code ec;
    // symlink_status does not follow links, so even a link to nowhere counts as a taken name.
    if (fs::exists(fs::symlink_status(to, ec))) return Aside::taken;
    fs::rename(from, to, ec);
    if (ec) {
        reason = ec.message();
        return Aside::failed;
    }
    return Aside::moved;
}

/// Reads the whole file; nullopt when there is none; reason set when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path, std::string& reason) {
    // Cleared so that the read error below does not report a value left by some earlier call.
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        // A missing file leaves reason empty; that is how the caller tells it from a file that
        // exists but will not open.
        if (errno != ENOENT) reason = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    // The part read so far is still returned, so callers must look at reason before they use the
    // text.
    if (std::ferror(f)) reason = errno ? std::strerror(errno) : "read error";
    std::fclose(f);
    return text;
}

/// What is wrong with the file's text as settings, or "" with the values filled in.
std::string ParseSettings(const std::string& text, std::map<std::string, std::int32_t>& values) {
    // The parser throws on malformed text, an empty file included, and its message becomes the
    // returned problem. Entries read before a bad one stay in values, so the caller has to clear
    // them.
    try {
        auto json = nlohmann::json::parse(text);
        if (!json.is_object()) return "it does not hold an object of keys";
        for (auto& [key, value] : json.items()) {
            // 1.0 and true are refused too: only numbers written as integers pass.
            if (!value.is_number_integer()) return "the value of '" + key + "' is not an integer";
            // Read as the kind the parser made, so a large unsigned value never wraps to a small one.
            const bool inRange = value.is_number_unsigned()
                                     ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                                     : value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX;
            // 3000000000 arrives as unsigned, exceeds 2147483647 and is refused here instead of
            // being cut down to 32 bits.
            if (!inRange) return "the value of '" + key + "' is out of range";
            values[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace

void SettingsStore::EnsureLoaded() {
    if (loaded_) return;
    // Set before the work, so a load that fails is not repeated, nor its message logged again, on
    // the next call.
    loaded_ = true;
    std::error_code ec;
    if (const fs::file_status status = fs::status(path_, ec); fs::exists(status) && !fs::is_regular_file(status)) {
        // A device, a folder or a pipe is never read, renamed or replaced: that could take it from the system.
        Log::Warning("Settings path '" + path_ + "' is not a regular file; settings are not stored");
        return;
    }
    std::string unreadable;
    std::optional<std::string> text = ReadFile(path_, unreadable);
    // Tested ahead of the text, which may hold only part of the file after a read error.
    if (!unreadable.empty()) {
        // Not known to be corrupt, so not set aside: left alone, and never written over.
        holdSaves_ = true;
        Log::Error("Settings file '" + path_ + "' cannot be read (" + unreadable +
                   "); starting with empty settings, which are not saved over it");
        return;
    }
    // No file yet: the map stays empty and saves stay allowed, so the first changed setting can
    // create it.
    if (!text) return;
    std::string problem = ParseSettings(*text, values_);
    if (problem.empty()) return;
    // Drops the entries that were accepted before the parser or a check met the bad one.
    values_.clear();
    // This reason survives only if each name was taken, since MoveAside leaves it alone in that
    // case and overwrites it on failure.
    std::string kept, reason = "all " + std::to_string(kCorruptCopies) + " places for copies are taken";
    for (int n = 1; n <= kCorruptCopies && kept.empty(); ++n) {
        // n = 1 gives ".corrupt", n = 2 gives ".corrupt.2", and the last try is ".corrupt.10".
        std::string aside = path_ + ".corrupt" + (n == 1 ? std::string() : "." + std::to_string(n));
        Aside result = MoveAside(path_, aside, reason);
        if (result == Aside::moved) kept = aside;
        if (result == Aside::failed) break;
    }
    // The corrupt file still sits at path_, where the rename in WriteFile would replace it.
    if (kept.empty()) holdSaves_ = true;
    Log::Warning("Settings file '" + path_ + "' is corrupt (" + problem + "); starting with empty settings" +
                 (kept.empty()
                      ? "; it could not be set aside (" + reason + "), so settings are not saved until it is moved"
                      : ", the old file is kept as '" + kept + "'"));
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) {
    EnsureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    EnsureLoaded();
    // The JSON library throws when it writes a string that is not UTF-8, so one such key would
    // make every later save fail.
    if (!IsUtf8(key)) {
        Log::Error("Settings key '" + Escaped(key) + "' is not UTF-8 text; it is not stored");
        return;
    }
    auto it = values_.find(key);
    // An unchanged value leaves dirty_ alone, which spares Save a write.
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
    // Loading first matters: on an unread store the map would be empty, dirty_ would stay false
    // and the old entries would remain in the file.
    EnsureLoaded();
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool SettingsStore::Save() {
    // Save runs as the runtime shuts down: nothing may escape it.
    try {
        return WriteFile();
    } catch (const std::exception& e) {
        Log::Error("Settings could not be saved to '" + path_ + "': " + e.what());
    } catch (...) {
        Log::Error("Settings could not be saved to '" + path_ + "'");
    }
    return false;
}

bool SettingsStore::WriteFile() {
    // A store that was never loaded is not dirty either, so saving it succeeds without touching
    // the disk.
    if (!dirty_) return true;
    std::error_code ec;
    // Looked at again because the path may have changed since loading, and a rename would replace
    // whatever stands there.
    if (const fs::file_status status = fs::status(path_, ec); fs::exists(status) && !fs::is_regular_file(status)) {
        Log::Error("Settings could not be saved: '" + path_ + "' is not a regular file");
        return false;
    }
    if (holdSaves_) {
        // While the file is still there, dirty_ stays set, so the values are kept for a Save after
        // it has been moved.
        if (fs::exists(fs::symlink_status(path_, ec))) {
            Log::Error("Settings are not saved: '" + path_ +
                       "' could not be read or set aside and is kept as it is; move it away to save again");
            return false;
        }
        holdSaves_ = false;  // moved away by someone: nothing left to lose
    }
    nlohmann::json json = nlohmann::json::object();
    for (auto& [k, v] : values_) json[k] = v;
    const std::string text = json.dump(2) + "\n";
    fs::path target(path_);
    // An error here is not reported by itself: without the folder, mkstemp fails and logs.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

    // Placed beside the target because a rename works only within one file system. mkstemp
    // replaces the X characters in this string, so temp then holds the real name.
    std::string temp = path_ + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Log::Error("Settings could not be saved: no temporary file beside '" + path_ + "': " + std::strerror(errno));
        return false;
    }
    std::string failure;
    // write may take fewer bytes than offered: if 60 of 100 are accepted, the next round offers
    // the remaining 40.
    for (std::size_t done = 0; done < text.size() && failure.empty();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as an I/O error, otherwise the loop could run forever.
        if (n <= 0) failure = std::strerror(n < 0 ? errno : EIO);
        else done += static_cast<std::size_t>(n);
    }
    // On disk before the rename, so a crash leaves the old file or the new one, never an empty one.
    if (failure.empty() && ::fsync(fd) != 0) failure = std::strerror(errno);
    // Closes even after a failure, but keeps the first error as the one reported.
    if (::close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
    if (failure.empty() && ::rename(temp.c_str(), path_.c_str()) != 0) failure = std::strerror(errno);
    if (!failure.empty()) {
        ::unlink(temp.c_str());
        Log::Error("Settings could not be saved to '" + path_ + "': " + failure);
        return false;
    }
    // Cleared only once the rename has succeeded, so a failed save is tried again by the next
    // Save.
    dirty_ = false;
    return true;
}

namespace {
// Looked up on each call and not cached, since the store belongs to whichever runtime is current.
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
// Without a runtime this reports false, because nothing was written.
bool Settings::Save() {
    auto* s = Store();
    return s && s->Save();
}

}  // namespace engine
