#include "game/flow/LoadFader.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(LoadFader) {
    m.Op("FadeIn", &LoadFader::FadeIn).Op("FadeOut", static_cast<void (LoadFader::*)()>(&LoadFader::FadeOut));
}

void LoadFader::Awake() {
    // A scene loaded mid-frame is drawn before its Start: cover it from the first picture on.
    if (fadeOnStart) Cover();
}

void LoadFader::Start() {
    if (!fadeOnStart) return;
    Cover();
    FadeIn();
}

LoadFader::FadeState LoadFader::state() const {
    if (tween_.IsActive()) return isFadedOut_ ? FadeState::fadingIn : FadeState::fadingOut;
    // Covered before its first fade too: a scene that starts covered shows the overlay from Awake on.
    return isFadedOut_ || alpha_ > 0 ? FadeState::covered : FadeState::clear;
}

void LoadFader::FadeIn() { Fade(true, 0); }

void LoadFader::FadeOut() { Fade(false, 1); }

void LoadFader::FadeOut(float target) { Fade(false, target); }

void LoadFader::Fade(bool fadedOutAtStart, float endValue) {
    isFadedOut_ = fadedOutAtStart;
    tween_.Kill(false);
    if (!loadImage)
        engine::Log::Error("LoadFader on '" + name() + "': no loadImage is set; the fade runs without an overlay");
    tween_ = engine::Tween::To([this] { return alpha_; }, [this](float v) { alpha_ = v; }, endValue, fadeDuration)
                 .SetTarget(*this)
                 .OnUpdate([this] { ApplyAlpha(); })
                 .OnComplete([this] { isFadedOut_ = !isFadedOut_; });
}

void LoadFader::Cover() {
    alpha_ = 1;
    ApplyAlpha();
}

void LoadFader::ApplyAlpha() {
    engine::Image* image = loadImage.Get();
    if (!image) return;
    engine::Color c = image->color();
    c.a = alpha_;
    image->color(c);
}

ENGINE_FIELDS(LoadFader) {
    f.Field("loadImage", &T::loadImage);
    f.Field("fadeDuration", &T::fadeDuration);
    f.Field("fadeOnStart", &T::fadeOnStart);
}

}  // namespace game
