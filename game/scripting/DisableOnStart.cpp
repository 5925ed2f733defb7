/*
 * Two paths switch the object off, whichever comes first: a routine begun in Start that waits out
 * timeToDisable, and a Tab press polled each frame in Update.
 */
#include "game/scripting/DisableOnStart.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace game {

void DisableOnStart::Start() { StartRoutine(DisableAfterDelay()); }

void DisableOnStart::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Tab)) gameObject().SetActive(false);
}

engine::Routine DisableOnStart::DisableAfterDelay() {
    co_await engine::WaitSeconds(timeToDisable);  // game time: a paused game holds it
    gameObject().SetActive(false);
}

ENGINE_FIELDS(DisableOnStart) { f.Field("timeToDisable", &T::timeToDisable).Unit("s").Min(0); }

}  // namespace game
