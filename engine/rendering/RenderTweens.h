#pragma once
// Tweens of rendering values. Light tweens are bound to the light: they die
// with it. Materials are shared assets, not engine objects, so material tweens
// are left unbound; a caller whose material may go away with one of its
// objects binds the tween with .SetTarget(object). The shared_ptr overloads
// keep the material alive for as long as the tween runs.

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class Light;
class Material;

/// Tweens the material's "_Color" (or the named colour) to endValue.
TweenHandle DOColor(Material& material, const Color& endValue, float duration);
TweenHandle DOColor(Material& material, const Color& endValue, const std::string& property, float duration);
TweenHandle DOColor(std::shared_ptr<Material> material, const Color& endValue, float duration);
/// Tweens only the alpha of the material's "_Color" (or the named colour).
TweenHandle DOFade(Material& material, float endAlpha, float duration);
TweenHandle DOFade(Material& material, float endAlpha, const std::string& property, float duration);
TweenHandle DOFade(std::shared_ptr<Material> material, float endAlpha, float duration);
/// Tweens the light's intensity; bound to the light.
TweenHandle DOIntensity(Light& light, float endValue, float duration);

}  // namespace engine
