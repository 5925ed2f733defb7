#pragma once

#include <string>
#include <vector>

namespace engine {

class RenderTarget;

/// Pictures of a run: the screen as PNG at chosen frames, and every frame as
/// a numbered PNG in a folder (a movie to assemble or lay out as a contact sheet).
class FrameCapture {
public:
    struct Shot {
        int frame = 0;     ///< Frame number as Time::frameCount() gives it after the frame.
        std::string path;  ///< PNG file to write.
    };
    std::vector<Shot> screenshots;
    std::string movieDir;  ///< Empty: no movie. Frames go to "<dir>/frame_000001.png" and on.

    /// Parses "FRAME:PATH" (FRAME a whole number >= 1, PATH not empty) into a shot; false if malformed.
    static bool ParseShot(const std::string& text, Shot& shot);
    bool wantsPictures() const { return !screenshots.empty() || !movieDir.empty(); }
    /// Creates the movie folder; false with the reason when it cannot be made.
    bool Prepare(std::string& error) const;
    /// Writes what is due after this frame; returns how many files failed (each is a logged error).
    int AfterFrame(int frame, const RenderTarget& screen);
};

}  // namespace engine
