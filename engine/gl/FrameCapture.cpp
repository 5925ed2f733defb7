/*
 * Writes the screen to PNG files, as single shots and as a numbered movie. Prepare has to make the
 * movie folder before AfterFrame writes into it.
 */
#include "engine/gl/FrameCapture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/rendering/RenderTarget.h"

namespace engine {

bool FrameCapture::ParseShot(const std::string& text, Shot& shot) {
    // The first colon splits, so the path may contain more: "30:a:b.png" gives frame 30 and
    // "a:b.png".
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    const std::string number = text.substr(0, colon);
    char* end = nullptr;
    const long long frame = std::strtoll(number.c_str(), &end, 10);
    // Trailing characters such as "12x" are rejected, and the upper bound keeps the cast to int in
    // range.
    if (!end || *end != '\0' || frame < 1 || frame > 100'000'000) return false;
    shot.frame = static_cast<int>(frame);
    shot.path = text.substr(colon + 1);
    return true;
}

bool FrameCapture::Prepare(std::string& error) const {
    if (movieDir.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(movieDir, ec);
    if (ec || !std::filesystem::is_directory(movieDir)) {
        error = "couldn't make the movie folder '" + movieDir + "'" + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

int FrameCapture::AfterFrame(int frame, const RenderTarget& screen) {
    int failed = 0;
    for (const Shot& shot : screenshots)
        if (shot.frame == frame && !screen.SavePng(shot.path)) ++failed;
    if (!movieDir.empty()) {
        char file[32];
        // Zero padding makes names sort in frame order up to 999999.
        std::snprintf(file, sizeof file, "frame_%06d.png", frame);
        if (!screen.SavePng((std::filesystem::path(movieDir) / file).string())) ++failed;
    }
    return failed;
}

}  // namespace engine
