// Resource names, whatever bytes they hold. Nothing outside the content folder
// is ever read (files beside it, links from inside out of it); a text that is
// returned is exactly the file the name means inside the folder; a name that
// gives nothing is always a logged error; and a registered asset is found only
// by its exact name.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

#include "FuzzCheck.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path root;  ///< canonical
    // Never deleted: a runtime ending after main would outlive the engine's own statics.
    engine::Runtime* runtime = nullptr;
};

struct Marker : engine::SharedAsset {};

void Put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

Folder& TheFolder() {
    static Folder folder = [] {
        Folder f;
        const fs::path base = fuzz::ScratchFolder("resources");
        // Outside: a secret beside the folder and one in a folder whose name starts like it.
        Put(base / "secret.txt", "OUTSIDE");
        Put(base / "content-evil" / "BadWord.txt", "OUTSIDE");
        fs::path c = base / "content";
        Put(c / "BadWord.txt", "words");
        Put(c / "BadWord", "bare");
        Put(c / "lists" / "names.txt", "names");
        Put(c / "lists" / "deep" / "x", "x");
        Put(c / "\xC3\xBC.txt", "umlaut");
        fs::create_directories(c / "folder.txt");
        fs::create_symlink(c / "BadWord.txt", c / "inside");
        fs::create_symlink("../secret.txt", c / "outside.txt");
        fs::create_symlink("..", c / "up");
        fs::create_symlink(base / "content-evil", c / "lists" / "evil");
        f.root = fs::canonical(c);
        engine::RuntimeOptions o;
        o.contentDir = c.string();
        o.logToStderr = false;
        o.settingsPath = (base / "settings.json").string();
        f.runtime = new engine::Runtime(o);
        engine::Resources::Register("btnManager", std::make_shared<Marker>());
        return f;
    }();
    return folder;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// What the name means: the first of "<name>" and "<name>.txt" that is a file
/// inside the folder once every link is followed.
std::optional<std::string> Reference(const fs::path& root, const std::string& name) {
    if (name.find('\0') != std::string::npos) return std::nullopt;
    for (const std::string& candidate : {name, name + ".txt"}) {
        std::error_code ec;
        fs::path real = fs::canonical(root / candidate, ec);
        if (ec || !fs::is_regular_file(real, ec)) continue;
        const std::string r = real.string(), top = root.string() + "/";
        if (r.compare(0, top.size(), top) != 0) continue;
        return Read(real);
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Folder& folder = TheFolder();
    const std::string name(reinterpret_cast<const char*>(data), size);
    engine::LogCapture log;
    const std::optional<std::string> text = engine::Resources::LoadText(name);
    const std::optional<std::string> meant = Reference(folder.root, name);
    if (text) {
        FUZZ_CHECK(*text != "OUTSIDE", "read outside the content folder for " + fuzz::Shown(name));
        FUZZ_CHECK(meant && *text == *meant, "the text for " + fuzz::Shown(name) + " is not the file it names");
        FUZZ_CHECK(log.lines().empty(), "a found resource logged");
    } else {
        FUZZ_CHECK(log.Count(engine::LogType::Error) == 1, "a resource not given went unsaid: " + fuzz::Shown(name));
        // Refusing a name is allowed only with a reason; a plain miss only when nothing is meant.
        FUZZ_CHECK(!meant || log.Contains("is refused", engine::LogType::Error),
                   "the file " + fuzz::Shown(name) + " names was not found");
    }

    log.Clear();
    const bool registered = engine::Resources::Load<Marker>(name) != nullptr;
    FUZZ_CHECK(registered == (name == "btnManager"), "a registered asset was found by " + fuzz::Shown(name));
    FUZZ_CHECK(registered || log.Count(engine::LogType::Error) == 1, "a missing asset went unsaid");
    return 0;
}
