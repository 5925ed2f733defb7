/*
 * Default touch handlers that write the name of the control's object to the info log; they ignore
 * the position and leave the active flag alone, which the touch router sets.
 */
#include "game/input/JoyStickButton.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {

void JoyStickButton::OnTouchBegan(engine::Vector2) { engine::Log::Info("OnTouchBegan By " + gameObject().name()); }

void JoyStickButton::OnTouchMove(engine::Vector2) { engine::Log::Info("OnTouchMove By " + gameObject().name()); }

void JoyStickButton::OnTouchEnd(engine::Vector2) { engine::Log::Info("OnTouchEnd By " + gameObject().name()); }

ENGINE_FIELDS(JoyStickButton) {
    f.Field("active", &T::active);
    f.Field("swallowTouch", &T::swallowTouch);
}

}  // namespace game
