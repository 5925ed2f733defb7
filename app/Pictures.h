#pragma once
// The runner's pictures: --screenshot FRAME:PATH, --size WxH and --movie DIR.

#include <string>
#include <string_view>

#include "content/Demo.h"
#include "engine/gl/FrameCapture.h"

namespace app {

struct PictureOptions {
    engine::FrameCapture capture;
    int width = 1920;  ///< The screen the game lays out for and draws, pixels.
    int height = 1080;
};

/// Takes one picture option with its value; returns what is wrong as a sentence starting with the
/// option's name, or "" when the value was taken.
std::string ParsePictureOption(std::string_view option, std::string_view value, PictureOptions& pictures);

/// Sets the run up to lay out at the screen size and, when pictures are asked for, to draw through a
/// headless context and write them (without a context it says so in one line and runs on undrawn).
void AttachPictures(PictureOptions& pictures, content::DemoOptions& options);

}  // namespace app
