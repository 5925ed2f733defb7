/*
 * Builds tweens of material colours, colour alpha and light intensity by giving Tween::To a
 * getter, a setter, an end value and a duration. The two templates serve both the reference and
 * the shared_ptr overloads, which differ only in the holder copied into the callbacks.
 */
#include "engine/rendering/RenderTweens.h"

#include "engine/core/Ref.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/Material.h"

namespace engine {

namespace {
// Keeps whatever owns the material (nothing, or a shared_ptr) alive in the tween's callbacks.
template <typename Holder>
TweenHandle ColorTween(Material& m, Holder holder, const Color& endValue, const std::string& property, float duration) {
    // The material is captured by reference, so with NoHolder it must outlive the tween. The
    // property name is copied, since the caller's string may be gone by the next step.
    return Tween::To(
        [&m, holder, property] {
            (void)holder;
            return m.GetColor(property);
        },
        [&m, holder, property](Color c) {
            (void)holder;
            m.SetColor(property, c);
        },
        endValue, duration);
}
template <typename Holder>
TweenHandle AlphaTween(Material& m, Holder holder, float endAlpha, const std::string& property, float duration) {
    return Tween::To(
        [&m, holder, property] {
            (void)holder;
            return m.GetColor(property).a;
        },
        [&m, holder, property](float a) {
            (void)holder;
            // The colour is read afresh at each step, so changes made to red, green or blue during
            // the fade are kept.
            m.SetColor(property, m.GetColor(property).WithAlpha(a));
        },
        endAlpha, duration);
}
// Stands in for the shared_ptr in the reference overloads: it keeps nothing alive.
struct NoHolder {};
}  // namespace

TweenHandle DOColor(Material& material, const Color& endValue, float duration) {
    return ColorTween(material, NoHolder{}, endValue, "_Color", duration);
}
TweenHandle DOColor(Material& material, const Color& endValue, const std::string& property, float duration) {
    return ColorTween(material, NoHolder{}, endValue, property, duration);
}
TweenHandle DOColor(std::shared_ptr<Material> material, const Color& endValue, float duration) {
    // A null material gives an empty handle and starts no tween.
    if (!material) return {};
    // Bound to the object before the pointer is moved from; the moved holder then keeps that same
    // object alive.
    Material& m = *material;
    return ColorTween(m, std::move(material), endValue, "_Color", duration);
}
TweenHandle DOFade(Material& material, float endAlpha, float duration) {
    return AlphaTween(material, NoHolder{}, endAlpha, "_Color", duration);
}
TweenHandle DOFade(Material& material, float endAlpha, const std::string& property, float duration) {
    return AlphaTween(material, NoHolder{}, endAlpha, property, duration);
}
TweenHandle DOFade(std::shared_ptr<Material> material, float endAlpha, float duration) {
    if (!material) return {};
    // As in DOColor, the reference is taken before the move empties the parameter.
    Material& m = *material;
    return AlphaTween(m, std::move(material), endAlpha, "_Color", duration);
}

TweenHandle DOIntensity(Light& light, float endValue, float duration) {
    Ref<Light> ref(light);
    // Bound to the light, so the tween dies with it and the getter never reads a dead one.
    return Tween::To([ref] { return ref->intensity(); }, [ref](float v) { ref->intensity(v); }, endValue, duration)
        .SetTarget(light);
}

}  // namespace engine
