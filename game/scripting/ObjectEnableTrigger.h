#pragma once

#include "game/scripting/IterationTrigger.h"

namespace game {

/// On a matching entry, shows or hides one scene object.
class ObjectEnableTrigger : public IterationTrigger {
    ENGINE_TYPE(ObjectEnableTrigger)
public:
    engine::Ref<engine::SceneObject> gObject;  ///< The object shown or hidden.
    bool toggleVal = true;                     ///< True activates gObject, false deactivates it.

    void Activate(engine::Collider& other) override;
};

}  // namespace game
