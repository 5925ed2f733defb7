#include "game/effects/LowResolutionEffect.h"

#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/rendering/Graphics.h"
#include "engine/rendering/RenderTexturePool.h"

namespace game {

void LowResolutionEffect::Start() { FindCamera(); }

void LowResolutionEffect::OnDisable() {
    // Without the pass the camera draws its full picture again.
    if (cam) cam->renderSize(0, 0);
}

bool LowResolutionEffect::FindCamera() {
    // A pass can run in the frame the component was added, before its Start.
    if (!cam) cam = GetComponent<engine::Camera>();
    if (cam) return true;
    reported_.SayKeyed(*this, "camera", "no Camera on its object; the picture passes unchanged");
    return false;
}

void LowResolutionEffect::OnRenderImage(engine::RenderTarget& source, engine::RenderTarget& destination) {
    if (!FindCamera()) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    engine::Camera& camera = *cam;
    const int pw = camera.pixelWidth();
    const int ph = camera.pixelHeight();
    // One side stays as set, the other follows the picture's proportions. On a turn of
    // the picture the kept side moves over to the new short side (unless the derived one
    // was changed meanwhile), so turning back and forth never makes the picture drift.
    const bool landscape = pw >= ph;
    if (derivedSide_ != Side::None && landscape != (derivedSide_ == Side::Width)) {
        int& wasDerived = derivedSide_ == Side::Width ? rasterizationWidth : rasterizationHeight;
        const int kept = derivedSide_ == Side::Width ? rasterizationHeight : rasterizationWidth;
        if (wasDerived == derivedValue_) wasDerived = kept;
    }
    if (landscape) {
        rasterizationWidth = static_cast<int>(std::floor(rasterizationHeight * static_cast<float>(pw) / ph + 0.5f));
        derivedSide_ = Side::Width;
        derivedValue_ = rasterizationWidth;
    } else {
        rasterizationHeight = static_cast<int>(std::floor(rasterizationWidth * static_cast<float>(ph) / pw + 0.5f));
        derivedSide_ = Side::Height;
        derivedValue_ = rasterizationHeight;
    }

    if (rasterizationWidth < 1 || rasterizationHeight < 1) {
        reported_.SayKeyed(*this, "size",
                           "rasterization size " + std::to_string(rasterizationWidth) + " x " +
                               std::to_string(rasterizationHeight) +
                               " is not at least 1 x 1; the picture passes unchanged");
        camera.renderSize(0, 0);
        engine::Graphics::Blit(source, destination);
        return;
    }
    reported_.Clear("size");

    camera.aspect(static_cast<float>(rasterizationWidth) / static_cast<float>(rasterizationHeight));
    source.filterMode(engine::FilterMode::Point);
    // From the next frame on the camera draws at the small size, and the copy down is not needed.
    camera.renderSize(rasterizationWidth, rasterizationHeight);
    if (source.width() == rasterizationWidth && source.height() == rasterizationHeight) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    engine::RenderTarget* small = engine::RenderTexturePool::GetTemporary(rasterizationWidth, rasterizationHeight, -1);
    if (!small) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    small->filterMode(engine::FilterMode::Point);
    engine::Graphics::Blit(source, *small);
    engine::Graphics::Blit(*small, destination);
    engine::RenderTexturePool::ReleaseTemporary(small);
}

ENGINE_FIELDS(LowResolutionEffect) {
    f.Field("rasterizationWidth", &T::rasterizationWidth);
    f.Field("rasterizationHeight", &T::rasterizationHeight);
    f.Field("cam", &T::cam);
}

}  // namespace game
