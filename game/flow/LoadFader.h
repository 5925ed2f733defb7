#pragma once

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game {

/// Covers the screen with a full-screen image whose opacity it fades. Every
/// fade sets IsFadedOut when it starts and inverts it when it completes; a
/// fade replaced by a new one never completes. So IsFadedOut is false while
/// clear or fading out, and true while covered or fading in.
class LoadFader : public engine::Behaviour {
    ENGINE_TYPE(LoadFader)
public:
    /// The full-screen overlay; its colour gives the fade colour (only its opacity changes).
    engine::Ref<engine::Image> loadImage;
    /// Length of every fade, seconds of game time. [>= 0]
    float fadeDuration = 1;
    /// Start the scene covered and fade in.
    bool fadeOnStart = false;

    /// The four states a fade moves through; see the class comment.
    enum class FadeState { clear, fadingOut, covered, fadingIn };

    bool IsFadedOut() const { return isFadedOut_; }
    /// Where the fader stands: fading while a fade runs (in when IsFadedOut), else covered while
    /// IsFadedOut or the overlay shows at all, clear otherwise.
    FadeState state() const;
    /// Current opacity of the overlay. [0, 1]
    float alpha() const { return alpha_; }

    void Awake() override;
    void Start() override;

    /// Fades the overlay to clear.
    void FadeIn();
    /// Fades the overlay to opaque.
    void FadeOut();
    /// Fades the overlay to the given opacity (not a duration), over fadeDuration. [0, 1]
    void FadeOut(float target);

private:
    void Fade(bool fadedOutAtStart, float endValue);
    void ApplyAlpha();
    void Cover();

    bool isFadedOut_ = false;
    float alpha_ = 0;
    engine::TweenHandle tween_;
};

}  // namespace game
