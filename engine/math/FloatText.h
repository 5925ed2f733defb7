#pragma once
// The shortest text that reads back as the same float, bit for bit: 0.8, not 0.800000011920929.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

inline std::string ShortestText(float value) {
    char text[32];
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec == std::errc()) return std::string(text, end);
#endif
    // Emscripten's libc++ has no floating-point to_chars: the fewest %g digits that read back.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace engine
