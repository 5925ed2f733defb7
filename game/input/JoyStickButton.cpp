#include "game/input/JoyStickButton.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {

void JoyStickButton::OnTouchBegan(engine::Vector2) { engine::Log::Info("OnTouchBegan By " + gameObject().name()); }

void JoyStickButton::OnTouchMove(engine::Vector2) { engine::Log::Info("OnTouchMove By " + gameObject().name()); }

void JoyStickButton::OnTouchEnd(engine::Vector2) { engine::Log::Info("OnTouchEnd By " + gameObject().name()); }

}  // namespace game
