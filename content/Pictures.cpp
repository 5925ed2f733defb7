#include "content/Pictures.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/rendering/Texture2D.h"

namespace content {

using namespace engine;

namespace {

template <typename Paint>
void Register(const std::string& name, int w, int h, Paint paint) {
    auto texture = std::make_shared<Texture2D>();
    texture->name = name;
    texture->picture = std::make_shared<RenderTarget>(w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texture->picture->SetPixel(x, y,
                                       paint(static_cast<float>(x) / static_cast<float>(w - 1),
                                             static_cast<float>(y) / static_cast<float>(h - 1)));
    Resources::Register(name, texture);
}

}  // namespace

void RegisterPictures() {
    // A night sky over a black house with one lit window.
    Register("promo_crawlspace_night", 256, 144, [](float u, float v) {
        Color c = Lerp(Color(0.02f, 0.02f, 0.06f, 1), Color(0.08f, 0.1f, 0.25f, 1), v);
        if (std::hypot((u - 0.78f) * 1.78f, v - 0.78f) < 0.07f) c = Color(0.9f, 0.9f, 0.8f, 1);  // the moon
        const bool house = v < 0.45f && u > 0.2f && u < 0.6f;
        const bool roof = v >= 0.45f && v < 0.45f + (0.2f - std::fabs(u - 0.4f)) && u > 0.2f && u < 0.6f;
        if (house || roof) c = Color(0.01f, 0.01f, 0.01f, 1);
        if (u > 0.36f && u < 0.42f && v > 0.2f && v < 0.3f) c = Color(0.9f, 0.7f, 0.3f, 1);  // the window
        return c;
    });
    // A corridor running into the dark, lit at its near end.
    Register("promo_crawlspace_hall", 256, 144, [](float u, float v) {
        const float dx = std::fabs(u - 0.5f), dy = std::fabs(v - 0.5f);
        const float depth = std::max(dx * 1.78f, dy);  // 0 at the far end, 0.5 at the frame
        Color c = Color(0.5f, 0.45f, 0.35f, 1) * (depth * 1.6f);
        if (depth < 0.06f) c = Color(0, 0, 0, 1);
        c.a = 1;
        return c;
    });
}

}  // namespace content
