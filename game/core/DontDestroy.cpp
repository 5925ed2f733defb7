/*
 * Detaches its object before keeping it, since a child cannot survive a scene change on its own.
 */
#include "game/core/DontDestroy.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game {

void DontDestroy::Start() {
    transform().SetParent(nullptr);
    engine::DontDestroyOnLoad(gameObject());
}

ENGINE_FIELDS(DontDestroy) {}

}  // namespace game
