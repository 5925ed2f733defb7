/*
 * Copies one render target into another, scaling when their sizes differ. The plain Blit offers
 * the copy to the current GPU backend and falls back on CpuBlit when there is none or it declines.
 * CpuBlit copies equal sizes directly, picks single texels for point filtering, and otherwise
 * blends in two stages, across and then down, with integer weights out of 256. The material Blit
 * tries the shader's GPU program, then its CPU pass, then the plain Blit.
 */
#include "engine/rendering/Graphics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Dispatch.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/RenderService.h"
#include "engine/rendering/RenderTarget.h"

namespace engine {

namespace {

// Source texel index for each destination column or row (nearest, centre-sampled).
std::vector<int> NearestIndices(int destinationSize, int sourceSize) {
    std::vector<int> out(static_cast<std::size_t>(destinationSize));
    const double scale = static_cast<double>(sourceSize) / destinationSize;
    // Adding 0.5 samples at the texel's centre: shrinking 4 texels to 2 gives scale 2 and picks
    // indices 1 and 3. The min keeps a rounded-up result inside the source.
    for (int i = 0; i < destinationSize; ++i)
        out[static_cast<std::size_t>(i)] = std::min(static_cast<int>((i + 0.5) * scale), sourceSize - 1);
    return out;
}

// The two source texels blended for one destination column or row; i0 gets the remaining 256 - w1.
struct Tap {
    int i0, i1;
    int w1;  // weight of i1 in 1/256ths
};

std::vector<Tap> LinearTaps(int destinationSize, int sourceSize) {
    std::vector<Tap> out(static_cast<std::size_t>(destinationSize));
    const double scale = static_cast<double>(sourceSize) / destinationSize;
    for (int i = 0; i < destinationSize; ++i) {
        // Subtracting 0.5 turns a position measured from the edge into one measured between texel
        // centres. Growing 2 texels to 4 gives scale 0.5, so i = 1 lands at 0.25: texels 0 and 1,
        // with w1 = 64.
        double f = (i + 0.5) * scale - 0.5;
        int i0 = static_cast<int>(std::floor(f));
        double t = f - i0;
        // At the borders both taps clamp to the same edge texel, so the weight no longer matters
        // there. In the 2 to 4 case, i = 0 lands at -0.25 and blends texel 0 with itself.
        int a = std::clamp(i0, 0, sourceSize - 1);
        int b = std::clamp(i0 + 1, 0, sourceSize - 1);
        out[static_cast<std::size_t>(i)] = {a, b, static_cast<int>(std::lround(t * 256.0))};
    }
    return out;
}

// The rows never overlap; saying so lets the compiler vectorise the loop.
void BlendRows(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b, std::uint8_t* __restrict out,
               std::size_t n, std::uint16_t wb, std::uint16_t wa) {
    // The weights must add up to 256. The largest sum is then 255 * 256 + 128 = 65408, which still
    // fits 16 bits; the 128 rounds to nearest before the shift.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * wa + b[i] * wb + 128) >> 8);
}

}  // namespace

void Graphics::Blit(const RenderTarget& source, RenderTarget& destination) {
    if (&source == &destination) return;
    // A GPU renderer copies on the GPU (the source only changes there by being uploaded).
    if (RenderBackend* gpu = RenderService::CurrentBackend())
        if (gpu->Blit(const_cast<RenderTarget&>(source), destination, nullptr)) return;
    CpuBlit(source, destination);
}

void Graphics::CpuBlit(const RenderTarget& source, RenderTarget& destination) {
    if (&source == &destination) return;
    const int sw = source.width(), sh = source.height();
    const int dw = destination.width(), dh = destination.height();
    const auto& src = source.pixels();
    auto& dst = destination.pixels();
    const auto row = [](int y, int w) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w); };
    // With equal sizes each destination texel falls exactly on a source texel, so both filter
    // modes would give this same copy.
    if (sw == dw && sh == dh) {
        std::copy(src.begin(), src.end(), dst.begin());
        return;
    }
    if (source.filterMode() == FilterMode::Point) {
        const auto xs = NearestIndices(dw, sw);
        const auto ys = NearestIndices(dh, sh);
        for (int y = 0; y < dh; ++y) {
            // Rows that map to the same source row are copies of the row above.
            if (y > 0 && ys[static_cast<std::size_t>(y)] == ys[static_cast<std::size_t>(y - 1)]) {
                std::copy_n(dst.begin() + static_cast<std::ptrdiff_t>(row(y - 1, dw)), dw,
                            dst.begin() + static_cast<std::ptrdiff_t>(row(y, dw)));
                continue;
            }
            const Color32* s = &src[row(ys[static_cast<std::size_t>(y)], sw)];
            Color32* d = &dst[row(y, dw)];
            for (int x = 0; x < dw; ++x) d[x] = s[xs[static_cast<std::size_t>(x)]];
        }
        return;
    }
    // Separable: blend each source row across once (into rows of the destination's width), then
    // blend pairs of those rows down, byte by byte, which the compiler can vectorise.
    const auto xs = LinearTaps(dw, sw);
    const auto ys = LinearTaps(dh, sh);
    std::vector<Color32> across(row(sh, dw));
    // Marks the source rows already blended across. Growing reuses a row for several destination
    // rows, while shrinking may skip some: from 8 rows to 2, only rows 1, 2, 5 and 6 are read.
    std::vector<char> done(static_cast<std::size_t>(sh), 0);
    auto acrossRow = [&](int sy) -> const std::uint8_t* {
        Color32* out = &across[row(sy, dw)];
        if (!done[static_cast<std::size_t>(sy)]) {
            done[static_cast<std::size_t>(sy)] = 1;
            const Color32* s = &src[row(sy, sw)];
            for (int x = 0; x < dw; ++x) {
                const Tap t = xs[static_cast<std::size_t>(x)];
                // The weight can reach 256, one more than a byte holds, so the sums are done in 32
                // bits.
                const auto w = static_cast<std::uint32_t>(t.w1), iw = 256 - w;
                const Color32 p = s[t.i0], q = s[t.i1];
                out[x] = {static_cast<std::uint8_t>((p.r * iw + q.r * w + 128) >> 8),
                          static_cast<std::uint8_t>((p.g * iw + q.g * w + 128) >> 8),
                          static_cast<std::uint8_t>((p.b * iw + q.b * w + 128) >> 8),
                          static_cast<std::uint8_t>((p.a * iw + q.a * w + 128) >> 8)};
            }
        }
        return reinterpret_cast<const std::uint8_t*>(out);
    };
    const std::size_t bytes = static_cast<std::size_t>(dw) * 4;
    for (int y = 0; y < dh; ++y) {
        const Tap ty = ys[static_cast<std::size_t>(y)];
        // Both pointers stay valid together because across has its full size from the start and
        // never reallocates.
        const std::uint8_t* r0 = acrossRow(ty.i0);
        const std::uint8_t* r1 = acrossRow(ty.i1);
        auto* d = reinterpret_cast<std::uint8_t*>(&dst[row(y, dw)]);
        const auto w = static_cast<std::uint16_t>(ty.w1), iw = static_cast<std::uint16_t>(256 - ty.w1);
        BlendRows(r0, r1, d, bytes, w, iw);
    }
}

void Graphics::Blit(RenderTarget& source, RenderTarget& destination, Material& material) {
    const auto& program = material.shader();
    // The GPU is asked only when the shader carries a program; a refusal carries on to the CPU
    // path below.
    if (program && !program->fragmentSource.empty())
        if (RenderBackend* gpu = RenderService::CurrentBackend())
            if (gpu->Blit(source, destination, &material)) return;
    // Without a CPU pass the picture still moves on as a plain copy, which may itself run on the
    // GPU.
    if (!material.HasPass()) {
        Blit(source, destination);
        return;
    }
    // Keep the shader alive through the pass even if the pass swaps the material's shader.
    auto shader = material.shader();
    Guarded(nullptr, "image pass of material '" + material.name + "'",
            [&] { shader->pass(source, destination, material); });
}

void Graphics::Blit(RenderTarget& source, RenderTarget& destination, const std::shared_ptr<Material>& material) {
    if (material) Blit(source, destination, *material);
    else Blit(source, destination);
}

}  // namespace engine
