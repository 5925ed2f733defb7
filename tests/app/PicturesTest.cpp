// The runner's pictures of the built-in game, read back as a player would see them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "content/Demo.h"
#include "engine/rendering/RenderTarget.h"
#include "engine/rendering/Texture2D.h"

#include "app/Pictures.h"

namespace {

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
