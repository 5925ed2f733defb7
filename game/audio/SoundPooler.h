#pragma once

#include "game/audio/PoolableSound.h"
#include "game/core/ObjectPooler.h"

namespace game {

/// The pool of sound objects: its ObjectPrefab carries a PoolableSound and its
/// audio source. Several sound pool systems may share one.
class SoundPooler : public ObjectPooler<PoolableSound> {
    ENGINE_TYPE(SoundPooler)
};

}  // namespace game
