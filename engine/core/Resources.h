#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/SharedAsset.h"

namespace engine {

/// Named assets registered by content code, and text files under the content
/// folder. A name that would leave the folder is refused with a logged error.
class ResourceStore {
public:
    explicit ResourceStore(std::string contentDir) : contentDir_(std::move(contentDir)) {}
    void Register(const std::string& name, std::shared_ptr<SharedAsset> asset);
    std::shared_ptr<SharedAsset> Find(std::string_view name) const;
    /// The text of "<name>" or "<name>.txt" under the content folder.
    std::optional<std::string> LoadText(std::string_view name) const;
    /// The path of the file "<name><suffix>" under the content folder, for the first suffix that names a
    /// file; nullopt with a logged error when the name is refused (or, if logMissing, when none exists).
    std::optional<std::string> FilePath(std::string_view name, std::initializer_list<std::string_view> suffixes,
                                        bool logMissing = true) const;
    /// The text of exactly "<name>" under the content folder; nullopt without a report when
    /// there is none (a refused name is reported). At most maxBytes + 1 bytes are read, so a
    /// caller with a limit sees that a file is over it without reading all of it.
    std::optional<std::string> ReadFile(std::string_view name, std::size_t maxBytes = SIZE_MAX - 1) const;
    /// The name an asset is registered under, empty when it is not.
    std::string NameOf(const SharedAsset* asset) const;
    const std::string& contentDir() const { return contentDir_; }
    void contentDir(std::string dir) { contentDir_ = std::move(dir); }

private:
    std::string contentDir_;
    std::map<std::string, std::shared_ptr<SharedAsset>, std::less<>> assets_;
};

/// Static view of the current runtime's resources.
class Resources {
public:
    static void Register(const std::string& name, std::shared_ptr<SharedAsset> asset);
    /// The registered asset of that name and type; nullptr and a logged error when missing.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view name) {
        auto asset = std::dynamic_pointer_cast<T>(FindAsset(name));
        if (!asset) LogMissing(name);
        return asset;
    }
    /// A text file under the content folder; empty and a logged error when missing or refused.
    static std::optional<std::string> LoadText(std::string_view name);
    /// The path of a file under the content folder (see ResourceStore::FilePath).
    static std::optional<std::string> FilePath(std::string_view name, std::initializer_list<std::string_view> suffixes,
                                               bool logMissing = true);

    /// The registered asset of that name, nullptr (silently) when none.
    static std::shared_ptr<SharedAsset> FindAsset(std::string_view name);

private:
    static void LogMissing(std::string_view name);
};

/// Whether a resource name stays inside its folder: relative, no "..", no
/// backslashes, no empty or control characters.
bool IsSafeResourceName(std::string_view name);

}  // namespace engine
