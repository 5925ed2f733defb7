/*
 * Drives a character controller's height through a tween whose getter and setter check a Ref on
 * each call, so a controller that has gone reads as 0 and takes no writes.
 */
#include "engine/physics/PhysicsTweens.h"

#include "engine/core/Ref.h"
#include "engine/physics/CharacterController.h"

namespace engine {

TweenHandle DOHeight(CharacterController& controller, float endHeight, float duration) {
    Ref<CharacterController> target(controller);
    return Tween::To([target] { return target ? target->height() : 0.0f; },
                     [target](float h) {
                         if (CharacterController* c = target.Get()) c->height(h);
                     },
                     endHeight, duration)
        .SetTarget(controller);
}

}  // namespace engine
