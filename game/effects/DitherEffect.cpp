/*
 * Draws the source picture into the destination through a dithering material, copying the
 * resolution, strength and precision fields into it on each pass, so changes to them show in the
 * next one.
 */
#include "game/effects/DitherEffect.h"

#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/rendering/Graphics.h"

namespace game {

void DitherEffect::Start() { MakeMaterial(); }

void DitherEffect::MakeMaterial() {
    // The material is made once, so a shader assigned to effect later is not picked up.
    if (_mat) return;
    if (!effect)
        engine::Log::Error("DitherEffect on '" + name() + "': no effect shader is set; the picture passes undithered");
    _mat = std::make_shared<engine::Material>(effect ? effect->name : std::string("DitherEffect"), effect);
}

void DitherEffect::OnRenderImage(engine::RenderTarget& source, engine::RenderTarget& destination) {
    // A pass can run in the frame the component was added, before its Start.
    MakeMaterial();
    if (engine::Camera* camera = cam.Get()) {
        missingCamera_.Clear();
        const int pw = camera->pixelWidth();
        const int ph = camera->pixelHeight();
        // Adding 0.5 before floor rounds to the nearest whole pixel: res.y 200 on a 1920 x 1080
        // picture gives 355.6, so 356. A portrait picture keeps res.x as set.
        if (pw >= ph) res.x = std::floor(res.y * static_cast<float>(pw) / static_cast<float>(ph) + 0.5f);
    } else {
        missingCamera_.Say(*this, "no cam is set; the resolution is sent as set");
    }
    _mat->SetFloat("_ResX", res.x);
    _mat->SetFloat("_ResY", res.y);
    _mat->SetFloat("_Intens", intensity);
    _mat->SetInt("prec", prec);
    engine::Graphics::Blit(source, destination, *_mat);
}

ENGINE_FIELDS(DitherEffect) {
    f.Field("cam", &T::cam);
    f.Field("effect", &T::effect);
    f.Field("res", &T::res);
    f.Field("intensity", &T::intensity);
    f.Field("prec", &T::prec);
}

}  // namespace game
