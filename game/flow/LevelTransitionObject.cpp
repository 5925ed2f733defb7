/*
 * Keeps its object alive across level loads until the run ends. Start makes it persistent and
 * subscribes to the manager's OnReset; when that fires, the handler unsubscribes and destroys the
 * whole object, not just this component.
 */
#include "game/flow/LevelTransitionObject.h"

#include "engine/core/Fields.h"
#include "game/core/SingletonBehaviour.h"
#include "game/flow/LevelManager.h"

namespace game {

void LevelTransitionObject::Start() {
    // Detached first, so that the object does not share the fate of a parent left in the level.
    transform().SetParent(nullptr);
    engine::DontDestroyOnLoad(gameObject());
    if (LevelManager* manager = SingletonBehaviour<LevelManager>::Instance())
        manager->OnReset.Add(this, &LevelTransitionObject::OnResetHandler);
}

void LevelTransitionObject::OnResetHandler() {
    if (LevelManager* manager = SingletonBehaviour<LevelManager>::Instance())
        manager->OnReset.Remove(this, &LevelTransitionObject::OnResetHandler);
    engine::Destroy(&gameObject());
}

void LevelTransitionObject::OnDestroy() {
    // Destroyed some other way: leave no handler behind (a bound one would be dropped anyway).
    if (LevelManager* manager = LevelManager::Instance())
        manager->OnReset.Remove(this, &LevelTransitionObject::OnResetHandler);
}

ENGINE_FIELDS(LevelTransitionObject) {}

}  // namespace game
