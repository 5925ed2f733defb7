#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

/// How a target is sampled when it is read at a point between texel centres.
enum class FilterMode {
    Point,     ///< The nearest texel: enlarged pictures show hard-edged blocks.
    Bilinear,  ///< The four nearest texels blended: enlarged pictures look smooth.
};

/// One RGBA8 texel.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

Color32 ToColor32(const Color& c);
Color ToColor(Color32 c);

/// A picture in memory: width x height RGBA8 texels, row 0 at the bottom (the
/// screen's origin is its bottom-left corner). Cameras draw into targets, image
/// passes read one and write another, and headless runs save them as PNG.
class RenderTarget {
public:
    /// A target of at least 1 x 1 texels; a smaller size is raised to 1 with a logged error.
    RenderTarget(int width, int height, std::string name = "RenderTarget");

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void name(std::string value) { name_ = std::move(value); }

    /// How Sample (and so Blit from this target) reads it.
    FilterMode filterMode() const { return filterMode_; }
    void filterMode(FilterMode mode) { filterMode_ = mode; }

    /// The texel at (x, y); coordinates outside the target are clamped to its edge.
    Color GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }
    Color32 GetPixel32(int x, int y) const;
    /// Writes one texel; coordinates outside the target are ignored.
    void SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, ToColor32(color)); }
    void SetPixel32(int x, int y, Color32 color);
    void Clear(const Color& color);

    /// Reads at texture coordinates (0,0 bottom-left, 1,1 top-right, clamped) with the filter mode.
    Color Sample(float u, float v) const;

    /// Texels row by row from the bottom, width() * height() of them.
    std::vector<Color32>& pixels() { return pixels_; }
    const std::vector<Color32>& pixels() const { return pixels_; }

    /// Writes the target as an RGBA PNG file (top row first, as image files are); returns whether it was written.
    bool SavePng(const std::string& path) const;

private:
    int width_;
    int height_;
    std::string name_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    std::vector<Color32> pixels_;
};

}  // namespace engine
