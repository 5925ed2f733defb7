#pragma once
// Cameras and pictures for the retro image passes and the camera quad.

#include <memory>
#include <string>

#include "engine/rendering/Camera.h"
#include "engine/rendering/Graphics.h"
#include "engine/rendering/RenderService.h"
#include "engine/rendering/RenderTarget.h"

#include "GameTest.h"

namespace effects_test {

class RetroEffectsTest : public testing_support::GameTest {
protected:
    engine::Camera& MakeCamera(const std::string& name = "Main Camera") {
        auto& obj = Make(name);
        return *obj.AddComponent<engine::Camera>();
    }
    engine::RenderService& service() { return *engine::RenderService::Current(); }
    /// A small picture whose every texel differs, so copies and blocks can be told apart.
    static engine::RenderTarget Pattern(int w, int h) {
        engine::RenderTarget t(w, h, "Pattern");
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                t.SetPixel32(x, y, {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11), 3, 255});
        return t;
    }
    static bool SamePixels(const engine::RenderTarget& a, const engine::RenderTarget& b) {
        return a.width() == b.width() && a.height() == b.height() && a.pixels() == b.pixels();
    }
};

}  // namespace effects_test
