#pragma once

#include "game/scripting/IterationTrigger.h"

namespace game {

/// On a matching entry, swaps one object for another at the end of the frame:
/// a goes, then b comes.
class ObjectSwitcher : public IterationTrigger {
    ENGINE_TYPE(ObjectSwitcher)
public:
    engine::Ref<engine::SceneObject> a;  ///< Deactivated at the end of the frame.
    engine::Ref<engine::SceneObject> b;  ///< Activated right after a.

    void Activate(engine::Collider& other) override;

private:
    engine::Routine SwitchAtEndOfFrame();
};

}  // namespace game
