#include "game/core/PersistentObject.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace game {

// A child cannot survive on its own; the engine warns and leaves it with its root.
void PersistentObject::Start() { engine::DontDestroyOnLoad(gameObject()); }

ENGINE_FIELDS(PersistentObject) {}

}  // namespace game
