/*
 * Registers the inherited template field; the pooling itself is in ObjectPooler.
 */
#include "game/audio/SoundPooler.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_FIELDS(SoundPooler) { f.Field("ObjectPrefab", &T::ObjectPrefab); }

}  // namespace game
