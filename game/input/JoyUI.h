#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/core/SingletonBehaviour.h"
#include "game/input/OnDrag.h"

namespace game {

/// The on-screen button panel: shows and hides the space (pull) button and
/// the interact button, and relays the space button's press and release.
class JoyUI : public SingletonBehaviour<JoyUI> {
    ENGINE_TYPE(JoyUI)
public:
    engine::Ref<engine::SceneObject> space;  ///< The child "Button_Space", found before the first frame.
    engine::Ref<engine::SceneObject> e;      ///< The child "Button_E", found before the first frame.
    engine::Ref<OnDrag> spaceB;              ///< The press relay added to the panel.

    /// Finds the two buttons, strips the space button's own button behaviour so
    /// its press and release reach the relay, and adds the relay to the panel.
    void Start() override;

    /// Shows or hides the space button.
    void SpaceGO(bool show);
    /// Shows or hides the interact button; nothing when there is none.
    void EGO(bool show);
};

}  // namespace game
