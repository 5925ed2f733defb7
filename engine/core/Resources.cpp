/*
 * Keeps named assets in a map and turns resource names into file paths under one content folder.
 * ResourceStore does the work; the static Resources functions pass calls on to the current
 * runtime's store and cope with there being none. Both file readers go through FilePath, which
 * checks the name with IsSafeResourceName before the disk is touched and checks the resolved path
 * again afterwards.
 */
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace fs = std::filesystem;

bool IsSafeResourceName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count
    // as control characters.
    for (char c : name)
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    std::size_t start = 0;
    // The bound includes name.size() to catch a trailing slash: for "a/" start becomes 2, the part
    // there is empty and the name is refused.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

void ResourceStore::Register(const std::string& name, std::shared_ptr<SharedAsset> asset) {
    assets_[name] = std::move(asset);
}

std::shared_ptr<SharedAsset> ResourceStore::Find(std::string_view name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second;
}

std::optional<std::string> ResourceStore::FilePath(std::string_view name,
                                                   std::initializer_list<std::string_view> suffixes,
                                                   bool logMissing) const {
    if (!IsSafeResourceName(name)) {
        Log::Error("Resource name '" + std::string(name) + "' is refused: it would leave the content folder");
        return std::nullopt;
    }
    if (contentDir_.empty()) {
        if (logMissing) Log::Error("Resource '" + std::string(name) + "' not found: no content folder is set");
        return std::nullopt;
    }
    std::error_code ec;
    // Links in the root are resolved first, because the test below compares it with resolved file
    // paths.
    fs::path root = fs::weakly_canonical(contentDir_, ec);
    for (std::string_view suffix : suffixes) {
        fs::path path = fs::weakly_canonical(root / (std::string(name) + std::string(suffix)), ec);
        if (ec) continue;
        // A link inside the folder must not lead out of it either.
        auto rel = path.lexically_relative(root);
        // With root /data, /data/a/b.txt gives a/b.txt and passes, while /other/b.txt gives
        // ../other/b.txt and is refused. An empty result means there is no relative form.
        if (rel.empty() || *rel.begin() == "..") {
            Log::Error("Resource name '" + std::string(name) + "' is refused: it would leave the content folder");
            return std::nullopt;
        }
        if (fs::is_regular_file(path, ec)) return path.string();
    }
    if (logMissing) Log::Error("Resource '" + std::string(name) + "' not found");
    return std::nullopt;
}

std::optional<std::string> ResourceStore::LoadText(std::string_view name) const {
    auto path = FilePath(name, {"", ".txt"});
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> ResourceStore::ReadFile(std::string_view name, std::size_t maxBytes) const {
    auto path = FilePath(name, {""}, false);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    // From here up maxBytes means no limit, which also keeps maxBytes + 1 below from wrapping to
    // 0.
    if (maxBytes >= SIZE_MAX - 1) {
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Asks for one byte past the limit and cuts the string to what arrived: with a limit of 10, a
    // 25-byte file yields 11 bytes and a 4-byte file yields 4.
    std::string text(maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// Walks the map comparing pointers; an asset registered under several names gets the first in name
// order.
std::string ResourceStore::NameOf(const SharedAsset* asset) const {
    for (auto& [name, a] : assets_)
        if (a.get() == asset) return name;
    return {};
}

namespace {
ResourceStore* Store() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->resources() : nullptr;
}
}  // namespace

void Resources::Register(const std::string& name, std::shared_ptr<SharedAsset> asset) {
    if (auto* s = Store()) s->Register(name, std::move(asset));
}

std::optional<std::string> Resources::FilePath(std::string_view name, std::initializer_list<std::string_view> suffixes,
                                               bool logMissing) {
    auto* s = Store();
    if (!s) {
        Log::Error("Resource '" + std::string(name) + "' not found: no runtime");
        return std::nullopt;
    }
    return s->FilePath(name, suffixes, logMissing);
}

std::shared_ptr<SharedAsset> Resources::FindAsset(std::string_view name) {
    auto* s = Store();
    return s ? s->Find(name) : nullptr;
}

void Resources::LogMissing(std::string_view name) {
    Log::Error("Resource '" + std::string(name) + "' not found or of another type");
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    auto* s = Store();
    if (!s) return std::nullopt;
    return s->LoadText(name);
}

}  // namespace engine
