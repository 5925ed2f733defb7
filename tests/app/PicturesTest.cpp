// The runner's pictures of the built-in game, read back as a player would see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/Demo.h"
#include "engine/rendering/RenderTarget.h"
#include "engine/rendering/Texture2D.h"

#include "app/Pictures.h"

namespace {

/// The brightest channel of any pixel of the picture.
int Brightest(const engine::RenderTarget& picture) {
    int most = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const engine::Color32 c = picture.GetPixel32(x, y);
            most = std::max({most, int(c.r), int(c.g), int(c.b)});
        }
    return most;
}

TEST(PicturesTest, TheFaderCoversTheTitleScreen) {
    // The built-in run shows the title from frame 134, presses play at 185 and is covered from 228
    // until the title is gone.
    const std::string before = testing::TempDir() + "title.png", covered = testing::TempDir() + "title_covered.png";
    content::DemoOptions options;
    options.frames = 231;
    app::PictureOptions pictures;  // the recording's screen, so its taps land where they were made
    pictures.capture.screenshots.push_back({180, before});
    pictures.capture.screenshots.push_back({230, covered});
    app::AttachPictures(pictures, options);
    const content::DemoResult run = content::RunDemo(options, nullptr);
    ASSERT_TRUE(run.Has("fader: covered at 1.00")) << run.summary;

    auto title = engine::Texture2D::LoadFile(before, "title");
    auto dark = engine::Texture2D::LoadFile(covered, "title_covered");
    ASSERT_TRUE(title && !title->placeholder && dark && !dark->placeholder);
    EXPECT_GT(Brightest(*title->picture), 60) << "the title is on screen before play";
    EXPECT_LT(Brightest(*dark->picture), 8) << "the covered screen shows nothing of the title";
    // The PLAY button (the only thing in the screen's middle band) carries its caption centred, pale on red.
    long sumX = 0, count = 0;
    for (int y = 480; y < 720; ++y)
        for (int x = 0; x < title->picture->width(); ++x) {
            const engine::Color32 c = title->picture->GetPixel32(x, y);
            if (c.g > 100 && std::abs(int(c.r) - int(c.b)) < 30) sumX += x, ++count;
        }
    ASSERT_GT(count, 200) << "the caption is drawn pale enough to read";
    EXPECT_NEAR(double(sumX) / double(count), title->picture->width() / 2.0, 20.0) << "the caption is centred";
    std::remove(before.c_str());
    std::remove(covered.c_str());
}

TEST(PicturesTest, AnInspectedItemIsShownOverTheDarkenedRoomNotThePlaceholder) {
    // Level1's flashlight is in the item display from frame 54 to well past frame 150.
    const std::string path = testing::TempDir() + "inspected_item.png";
    std::remove(path.c_str());
    content::DemoOptions options;
    options.startScene = "Level1";
    options.frames = 160;
    app::PictureOptions pictures;
    pictures.width = 320;
    pictures.height = 180;
    pictures.capture.screenshots.push_back({150, path});
    app::AttachPictures(pictures, options);
    const content::DemoResult run = content::RunDemo(options, nullptr);
    ASSERT_TRUE(run.Has("item display: inspecting")) << run.summary;
    EXPECT_EQ(run.errors, 0) << run.summary;

    auto shot = engine::Texture2D::LoadFile(path, "inspected_item");
    ASSERT_TRUE(shot && !shot->placeholder);
    const engine::RenderTarget& picture = *shot->picture;
    int magenta = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const engine::Color32 c = picture.GetPixel32(x, y);
            if (c.r > 230 && c.g < 40 && c.b > 230) ++magenta;
        }
    EXPECT_EQ(magenta, 0) << "placeholder pixels behind the item display";
    std::remove(path.c_str());
}

}  // namespace
