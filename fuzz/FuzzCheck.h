#pragma once
// The fuzz targets' oracle: a broken expectation prints what was expected and
// aborts, which libFuzzer records as a crash and keeps the input.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#define FUZZ_CHECK(condition, ...)                                                                    \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, #condition); \
            std::fprintf(stderr, "  %s\n", std::string(__VA_ARGS__).c_str());                         \
            std::abort();                                                                             \
        }                                                                                             \
    } while (0)

namespace fuzz {

/// The bytes as a readable text for a failure message.
inline std::string Shown(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            out += esc;
        }
    }
    return out + "\"";
}

/// The process's one scratch folder (named by the first call), in memory
/// where the machine has such a place, since the targets write files for
/// every input; removed when the process ends.
inline std::filesystem::path ScratchFolder(const std::string& name) {
    namespace fs = std::filesystem;
    struct Remover {
        fs::path path;
        ~Remover() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    static Remover remover{base / ("crawlspace-fuzz-" + name + "-" + std::to_string(::getpid()))};
    fs::remove_all(remover.path, ec);
    fs::create_directories(remover.path);
    return remover.path;
}

}  // namespace fuzz
