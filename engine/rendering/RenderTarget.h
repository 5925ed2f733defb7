#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class RenderBackend;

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
    /// A copy of the picture (on the CPU side; the copy has no GPU picture of its own).
    RenderTarget(const RenderTarget& other);
    RenderTarget& operator=(const RenderTarget& other);
    ~RenderTarget();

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
    /// Every texel to one colour (on the GPU when the picture lives there).
    void Clear(const Color& color);

    /// Reads at texture coordinates (0,0 bottom-left, 1,1 top-right, clamped) with the filter mode.
    Color Sample(float u, float v) const;

    /// Texels row by row from the bottom, width() * height() of them. Writing
    /// through the mutable form makes these texels the current picture.
    std::vector<Color32>& pixels();
    const std::vector<Color32>& pixels() const;

    /// Writes the target as an RGBA PNG file (top row first, as image files are); returns whether it was written.
    bool SavePng(const std::string& path) const;

    // The GPU side, for a RenderBackend (see there); CPU code never needs these.
    RenderBackend* gpuBackend() const { return backend_; }
    std::uint32_t gpuHandle() const { return gpuHandle_; }
    /// Ties the target to a backend's GPU copy (handle is the backend's own).
    void AttachGpu(RenderBackend* backend, std::uint32_t handle);
    /// Drops the GPU copy, fetching it first when it is the current picture.
    void DetachGpu();
    /// Whether the GPU copy holds the current picture (else it must be uploaded before use).
    bool gpuCurrent() const { return backend_ && !gpuStale_; }
    /// The GPU copy was just uploaded from the texels: both sides agree.
    void MarkGpuUploaded() { gpuStale_ = false; }
    /// The GPU copy was drawn into: it is the current picture, the texels are stale.
    void MarkGpuWritten() {
        gpuStale_ = false;
        pixelsStale_ = true;
    }
    /// The backend's Download writes the GPU picture here (no syncing on the way).
    Color32* ReceivePixels() const {
        pixelsStale_ = false;
        return pixels_.data();
    }

private:
    void SyncPixels() const;
    void PixelsWritten() { gpuStale_ = true; }

    int width_;
    int height_;
    std::string name_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    mutable std::vector<Color32> pixels_;
    RenderBackend* backend_ = nullptr;
    std::uint32_t gpuHandle_ = 0;
    mutable bool pixelsStale_ = false;  // the GPU copy is newer than pixels_
    bool gpuStale_ = true;              // pixels_ are newer than the GPU copy
};

}  // namespace engine
