/*
 * Turns the picture options into settings and hooks them into a demo run. Parsed values collect in
 * PictureOptions; AttachPictures then installs a start callback, which sets the resolution and the
 * renderer, and a frame callback, which hands over each drawn screen. Both callbacks keep a
 * reference to the PictureOptions, so it must outlive the run.
 */
#include "app/Pictures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/gl/GlFrameRenderer.h"
#include "engine/rendering/RenderService.h"

#include "app/CommandLine.h"

namespace app {

// An empty return means accepted; an option not named here also returns empty and changes nothing.
std::string ParsePictureOption(std::string_view option, std::string_view value, PictureOptions& pictures) {
    const std::string v(value);
    if (option == "--screenshot") {
        engine::FrameCapture::Shot shot;
        if (!engine::FrameCapture::ParseShot(v, shot)) return "--screenshot takes FRAME:PATH with FRAME >= 1";
        pictures.capture.screenshots.push_back(shot);
    } else if (option == "--size") {
        const auto x = value.find('x');
        std::uint64_t w = 0, h = 0;
        // 1280x720 splits at index 4 into 1280 and 720; width and height change only once both
        // halves pass.
        if (x == std::string_view::npos || !ParseWhole(value.substr(0, x), 1, 8192, w) ||
            !ParseWhole(value.substr(x + 1), 1, 8192, h))
            return "--size takes WxH, each 1 to 8192 pixels";
        pictures.width = static_cast<int>(w);
        pictures.height = static_cast<int>(h);
    } else if (option == "--movie") {
        if (v.empty()) return "--movie takes a folder, not an empty text";
        pictures.capture.movieDir = v;
    }
    return "";
}

void AttachPictures(PictureOptions& pictures, content::DemoOptions& options) {
    if (!pictures.capture.movieDir.empty() && options.wavPath.empty())
        options.wavPath = (std::filesystem::path(pictures.capture.movieDir) / "run.wav").string();
    // Both callbacks share this flag; it stays false unless the renderer was installed, so a
    // failed start makes every frame skip capture.
    auto drawing = std::make_shared<bool>(false);
    options.onStart = [&pictures, drawing](engine::Runtime&) {
        engine::Screen::SetResolution(pictures.width, pictures.height);
        if (!pictures.capture.wantsPictures()) return;
        std::string reason;
        if (!pictures.capture.Prepare(reason)) {
            std::fprintf(stderr, "crawlspace: %s; no pictures are written\n", reason.c_str());
            return;
        }
        auto renderer = engine::GlFrameRenderer::CreateHeadless(reason);
        if (!renderer) {
            std::fprintf(stderr, "crawlspace: no drawing (%s); the run goes on without pictures\n", reason.c_str());
            return;
        }
        engine::RenderService::Current()->renderer(std::move(renderer));
        *drawing = true;
    };
    options.onFrame = [&pictures, drawing] {
        if (*drawing)
            pictures.capture.AfterFrame(engine::Time::frameCount(), engine::RenderService::Current()->screen());
    };
}

}  // namespace app
