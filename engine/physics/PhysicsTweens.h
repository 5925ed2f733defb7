#pragma once
// Tweens of physics components, bound to the component so they die with it.

#include "engine/tween/Tween.h"

namespace engine {

class CharacterController;

/// Tweens the controller's height (capsule and all, at once each step) to endHeight over duration seconds.
TweenHandle DOHeight(CharacterController& controller, float endHeight, float duration);

}  // namespace engine
