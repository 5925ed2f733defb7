/*
 * Registers a component type that has no fields of its own.
 */
#include "game/player/CrawlTutorialText.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_FIELDS(CrawlTutorialText) {}

}  // namespace game
