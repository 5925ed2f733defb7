/*
 * Keeps one picture in up to two places, a texel array and a backend's GPU copy, and moves it
 * across only when the older side is needed. pixelsStale_ says the GPU copy is newer, gpuStale_
 * says the texels are. Reads go through SyncPixels first, and writes also call PixelsWritten so
 * that the backend can tell it must upload again. AttachGpu starts the sharing; DetachGpu and the
 * destructor end it by telling the backend to forget the target.
 */
#include "engine/rendering/RenderTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/rendering/RenderBackend.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {
// Clamping comes first, so 1.2 gives 255 instead of wrapping in the cast. Rounding is to nearest:
// 0.5 becomes 127.5 and then 128, where plain truncation would give 127.
std::uint8_t ToByte(float f) { return static_cast<std::uint8_t>(std::lround(Clamp01(f) * 255.0f)); }
}  // namespace

Color32 ToColor32(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
Color ToColor(Color32 c) { return Color::FromBytes(c.r, c.g, c.b, c.a); }

RenderTarget::RenderTarget(int width, int height, std::string name)
    : width_(width), height_(height), name_(std::move(name)) {
    if (width_ < 1 || height_ < 1) {
        Log::Error("RenderTarget '" + name_ + "': size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not positive; using at least 1x1");
        width_ = std::max(1, width_);
        height_ = std::max(1, height_);
    }
    // Both sides are widened before multiplying, so the texel count isn't computed in int.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{0, 0, 0, 255});
}

// The const pixels() fetches a newer GPU picture first and leaves the source's GPU copy current.
// backend_ and gpuHandle_ keep their defaults, so two targets never share one handle.
RenderTarget::RenderTarget(const RenderTarget& other)
    : width_(other.width_),
      height_(other.height_),
      name_(other.name_),
      filterMode_(other.filterMode_),
      pixels_(other.pixels()) {}

RenderTarget& RenderTarget::operator=(const RenderTarget& other) {
    if (this == &other) return *this;
    // Must run before the size changes: it may still download the old picture into the old array.
    DetachGpu();
    width_ = other.width_;
    height_ = other.height_;
    name_ = other.name_;
    filterMode_ = other.filterMode_;
    pixels_ = other.pixels();
    return *this;
}

RenderTarget::~RenderTarget() {
    if (backend_) backend_->Forget(*this);
}

void RenderTarget::AttachGpu(RenderBackend* backend, std::uint32_t handle) {
    backend_ = backend;
    gpuHandle_ = handle;
    gpuStale_ = true;
    pixelsStale_ = false;
}

void RenderTarget::DetachGpu() {
    if (!backend_) return;
    // The fetch needs backend_ still set and the GPU copy still known to the backend, so it
    // precedes Forget and the reset.
    SyncPixels();
    RenderBackend* b = backend_;
    b->Forget(*this);
    backend_ = nullptr;
    gpuHandle_ = 0;
    gpuStale_ = true;
}

// Callable from const readers because the texels and this flag are mutable.
void RenderTarget::SyncPixels() const {
    if (pixelsStale_ && backend_) backend_->Download(*this);
    pixelsStale_ = false;
}

// The GPU copy is marked stale at the call, not at the write. A reference kept past a later upload
// changes texels unnoticed, so ask again before each batch of writes.
std::vector<Color32>& RenderTarget::pixels() {
    SyncPixels();
    PixelsWritten();
    return pixels_;
}

const std::vector<Color32>& RenderTarget::pixels() const {
    SyncPixels();
    return pixels_;
}

Color32 RenderTarget::GetPixel32(int x, int y) const {
    SyncPixels();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void RenderTarget::SetPixel32(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Fetch before writing: otherwise one new texel would sit among outdated ones, and the next
    // upload would spread them.
    SyncPixels();
    PixelsWritten();
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = color;
}

void RenderTarget::Clear(const Color& color) {
    pixelsStale_ = false;  // every texel is overwritten: nothing to fetch first
    PixelsWritten();
    std::fill(pixels_.begin(), pixels_.end(), ToColor32(color));
}

Color RenderTarget::Sample(float u, float v) const {
    u = Clamp01(u);
    v = Clamp01(v);
    if (filterMode_ == FilterMode::Point) {
        // u = 1 gives x = width, one past the end, which min pulls back to the last column.
        int x = std::min(static_cast<int>(u * static_cast<float>(width_)), width_ - 1);
        int y = std::min(static_cast<int>(v * static_cast<float>(height_)), height_ - 1);
        return GetPixel(x, y);
    }
    // Texel centres sit at half-integers; blend the four around the point.
    float fx = u * static_cast<float>(width_) - 0.5f;
    float fy = v * static_cast<float>(height_) - 0.5f;
    // With width 4, u = 0.5 gives fx = 1.5: x0 = 1, tx = 0.5, an even blend of texels 1 and 2. At
    // u = 0, fx = -0.5 must floor to -1, not truncate to 0; GetPixel then clamps both columns to
    // texel 0.
    int x0 = static_cast<int>(std::floor(fx));
    int y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0);
    float ty = fy - static_cast<float>(y0);
    Color bottom = Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color top = Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Lerp(bottom, top, ty);
}

bool RenderTarget::SavePng(const std::string& path) const {
    SyncPixels();
    // Image files run top-down; ours runs bottom-up.
    std::vector<Color32> flipped(pixels_.size());
    const auto w = static_cast<std::size_t>(width_);
    for (int y = 0; y < height_; ++y) {
        const Color32* src = &pixels_[static_cast<std::size_t>(y) * w];
        // With height 3, row 0 lands in row 2 and row 1 stays in the middle.
        std::copy(src, src + w, &flipped[static_cast<std::size_t>(height_ - 1 - y) * w]);
    }
    if (!stbi_write_png(path.c_str(), width_, height_, 4, flipped.data(), width_ * 4)) {
        Log::Error("RenderTarget '" + name_ + "': couldn't write PNG '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace engine
