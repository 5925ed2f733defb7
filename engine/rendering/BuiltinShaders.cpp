/*
 * Provides ordered dithering in two forms, a GLSL fragment program and a CPU loop with the same
 * arithmetic, joined in one shared Shader. Both take their settings from the same material names,
 * so a change to a formula, a name or the threshold table has to be made in both.
 */
#include "engine/rendering/BuiltinShaders.h"

#include <algorithm>
#include <cmath>

#include "engine/rendering/RenderTarget.h"

namespace engine {

namespace {

// Row by row, with each value from 0 to 15 once, so the thresholds are evenly spaced and average
// to zero.
constexpr int kBayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

// Kept line for line with the CPU pass below.
constexpr const char* kDitherFragment = R"(#version 300 es
precision highp float;
precision highp int;
in vec2 uv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform float _ResX;
uniform float _ResY;
uniform float _Intens;
uniform int prec;
const int bayer[16] = int[16](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);
void main() {
    vec4 c = texture(_MainTex, uv);
    if (prec < 2) { fragColor = c; return; }
    vec2 res = vec2(max(_ResX, 1.0), max(_ResY, 1.0));
    ivec2 cell = ivec2(floor(uv * res));
    float t = (float(bayer[(cell.y & 3) * 4 + (cell.x & 3)]) + 0.5) / 16.0 - 0.5;
    float levels = float(prec - 1);
    vec3 q = clamp(floor(c.rgb * levels + 0.5 + t * _Intens) / levels, 0.0, 1.0);
    fragColor = vec4(q, c.a);
}
)";

void DitherPass(RenderTarget& source, RenderTarget& destination, Material& material) {
    const int prec = material.GetInt("prec");
    const float resX = std::max(material.GetFloat("_ResX"), 1.0f);
    const float resY = std::max(material.GetFloat("_ResY"), 1.0f);
    const float intensity = material.GetFloat("_Intens");
    // Steps between levels, one fewer than the levels: prec 4 gives 3 steps and the values 0, 1/3,
    // 2/3 and 1. Below 2 it isn't used, which avoids dividing by zero.
    const float levels = static_cast<float>(prec - 1);
    const int w = destination.width(), h = destination.height();
    auto& out = destination.pixels();
    for (int y = 0; y < h; ++y) {
        // Samples at pixel centres, where the GPU evaluates uv too.
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        const int cy = static_cast<int>(std::floor(v * resY));
        for (int x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const Color c = source.Sample(u, v);
            Color q = c;
            if (prec >= 2) {
                // Pixels in one cell share a threshold: at width 640 and _ResX 160, x = 5 gives
                // 1.375, so cell 1.
                const int cx = static_cast<int>(std::floor(u * resX));
                const float t = (static_cast<float>(kBayer[(cy & 3) * 4 + (cx & 3)]) + 0.5f) / 16.0f - 0.5f;
                // With prec 2, intensity 1 and channel 0.4, table value 0 gives floor(0.43) = 0
                // and 15 gives floor(1.37) = 1. The clamp catches overshoot from a strong
                // intensity.
                auto level = [&](float ch) { return Clamp01(std::floor(ch * levels + 0.5f + t * intensity) / levels); };
                q = {level(c.r), level(c.g), level(c.b), c.a};
            }
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = ToColor32(q);
        }
    }
}

}  // namespace

std::shared_ptr<const Shader> BuiltinShaders::Dither() {
    // Built on the first call and then shared by all callers.
    static const auto shader = std::make_shared<const Shader>("Dither", DitherPass, kDitherFragment);
    return shader;
}

}  // namespace engine
