#pragma once
// The fuzz targets' oracle: a broken expectation prints what was expected and
// aborts, which libFuzzer records as a crash and keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition, ...)                                                              \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, #condition); \
            std::fprintf(stderr, "  %s\n", std::string(__VA_ARGS__).c_str());                  \
            std::abort();                                                                       \
        }                                                                                       \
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

}  // namespace fuzz
