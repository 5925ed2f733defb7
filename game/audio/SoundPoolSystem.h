#pragma once

#include "engine/core/Engine.h"
#include "game/audio/SoundPooler.h"

namespace game {

/// What level scripts call to play a pooled sound: where this system stands.
class SoundPoolSystem : public engine::Behaviour {
    ENGINE_TYPE(SoundPoolSystem)
public:
    /// The pool the sound objects come from; may be shared with other systems.
    engine::Ref<SoundPooler> pooler;

    /// Takes a sound object, places it here (as a child of this object) and plays it.
    virtual void PlaySound();
    /// Fades out every sound object the pooler has out now, whoever asked for it.
    virtual void StopSound();

protected:
    /// The pooler, or nullptr with a logged error naming the operation.
    SoundPooler* Pooler(const char* operation) const;
    /// A sound object from the pooler, or nullptr (the pooler has logged why).
    PoolableSound* TakeSound(const char* operation) const;
};

}  // namespace game
