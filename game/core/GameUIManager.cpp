/*
 * Registers the type without fields of its own; SingletonBehaviour supplies the behaviour.
 */
#include "game/core/GameUIManager.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_FIELDS(GameUIManager) {}

}  // namespace game
