/*
 * Checks how a screenshot request is parsed from text and how due frames are written as pictures.
 * The capture is prepared once, then called after each rendered frame with the frame number and
 * the screen, and returns how many files it failed to write.
 */
#include "engine/gl/FrameCapture.h"
#include "engine/rendering/Texture2D.h"

#include "GlTest.h"

using namespace engine;

namespace {

TEST(FrameCaptureParse, ReadsFrameColonPathAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        int frame;
        const char* path;
    };
    // The text splits at the first colon, so "1:a:b.png" gives frame 1 and path "a:b.png". The
    // frame must be a whole number from 1 up, and the path must not be empty.
    for (const auto& c :
         {Case{"120:shot.png", true, 120, "shot.png"}, Case{"1:a:b.png", true, 1, "a:b.png"},
          Case{"0:shot.png", false, 0, ""}, Case{"-3:shot.png", false, 0, ""}, Case{"12:", false, 0, ""},
          Case{":shot.png", false, 0, ""}, Case{"12x:shot.png", false, 0, ""}, Case{"shot.png", false, 0, ""}}) {
        FrameCapture::Shot shot;
        EXPECT_EQ(FrameCapture::ParseShot(c.text, shot), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(shot.frame, c.frame) << c.text;
            EXPECT_EQ(shot.path, c.path) << c.text;
        }
    }
}

class FrameCaptureTest : public testing_support::GlTest {};

TEST_F(FrameCaptureTest, WritesTheShotsThatAreDueAndEveryFrameOfAMovie) {
    MakeCamera().backgroundColor(Color(0, 0, 1, 1));
    FrameCapture capture;
    // The loop below ends at frame 3, so the second shot never falls due and its file must not
    // appear.
    capture.screenshots = {{2, (TempDir() / "two.png").string()}, {5, (TempDir() / "five.png").string()}};
    capture.movieDir = (TempDir() / "movie").string();
    std::string error;
    ASSERT_TRUE(capture.Prepare(error)) << error;
    for (int frame = 1; frame <= 3; ++frame) {
        Tick();
        EXPECT_EQ(capture.AfterFrame(Time::frameCount(), screen()), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(TempDir() / "two.png"));
    EXPECT_FALSE(std::filesystem::exists(TempDir() / "five.png"));
    // The test does not create the movie folder itself, so finding these files also shows that the
    // capture did.
    for (const char* f : {"frame_000001.png", "frame_000002.png", "frame_000003.png"}) {
        auto picture = Texture2D::LoadFile((TempDir() / "movie" / f).string(), f);
        ASSERT_TRUE(picture) << f;
        EXPECT_EQ(picture->picture->width(), kWidth);
        EXPECT_EQ(picture->picture->GetPixel32(1, 1), (Color32{0, 0, 255, 255}));
    }
    capture.screenshots = {{4, (TempDir() / "no-such-folder" / "x.png").string()}};
    // With the movie off, the screenshot is the only write that can fail, so the count is exactly
    // 1.
    capture.movieDir.clear();
    Tick();
    EXPECT_EQ(capture.AfterFrame(4, screen()), 1) << "a file that cannot be written is counted and logged";
    EXPECT_EQ(Errors(), 1);
}

}  // namespace
