#include "app/Pictures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/gl/GlFrameRenderer.h"
#include "engine/rendering/RenderService.h"

namespace app {

const char* const kPictureHelp =
    "  --screenshot FRAME:PATH  write the screen after frame FRAME as PNG (repeatable)\n"
    "  --size WxH    screen size in pixels (default 1920x1080)\n"
    "  --movie DIR   write every frame as DIR/frame_NNNNNN.png and the sound as DIR/run.wav\n";

bool IsPictureOption(std::string_view option) {
    return option == "--screenshot" || option == "--size" || option == "--movie";
}

bool ParsePictureOption(std::string_view option, std::string_view value, PictureOptions& pictures) {
    const std::string v(value);
    if (option == "--screenshot") {
        engine::FrameCapture::Shot shot;
        if (!engine::FrameCapture::ParseShot(v, shot)) {
            std::fprintf(stderr, "crawlspace: --screenshot takes FRAME:PATH with FRAME >= 1\n");
            return false;
        }
        pictures.capture.screenshots.push_back(shot);
    } else if (option == "--size") {
        int w = 0, h = 0;
        char tail = 0;
        if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "crawlspace: --size takes WxH, each 1 to 8192 pixels\n");
            return false;
        }
        pictures.width = w;
        pictures.height = h;
    } else if (option == "--movie") {
        if (v.empty()) {
            std::fprintf(stderr, "crawlspace: --movie takes a folder\n");
            return false;
        }
        pictures.capture.movieDir = v;
    }
    return true;
}

void AttachPictures(PictureOptions& pictures, content::DemoOptions& options) {
    if (!pictures.capture.movieDir.empty() && options.wavPath.empty())
        options.wavPath = (std::filesystem::path(pictures.capture.movieDir) / "run.wav").string();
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
        if (*drawing) pictures.capture.AfterFrame(engine::Time::frameCount(), engine::RenderService::Current()->screen());
    };
}

}  // namespace app
