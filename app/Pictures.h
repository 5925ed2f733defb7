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

/// Help lines of the picture options.
extern const char* const kPictureHelp;

/// Takes one picture option with its value; false with a message on stderr when the value is malformed.
bool ParsePictureOption(std::string_view option, std::string_view value, PictureOptions& pictures);
/// Whether the option is one of ours (it takes a value).
bool IsPictureOption(std::string_view option);

/// Sets the run up to lay out at the screen size and, when pictures are asked for, to draw through a
/// headless context and write them (without a context it says so in one line and runs on undrawn).
void AttachPictures(PictureOptions& pictures, content::DemoOptions& options);

}  // namespace app
