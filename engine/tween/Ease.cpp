/*
 * Gives callers an out-of-line entry to the inline easing curves.
 */
#include "engine/tween/EaseCurves.h"

namespace engine {

float Evaluate(Ease ease, float t) { return EaseCurve(ease, t); }

}  // namespace engine
