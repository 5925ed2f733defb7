/*
 * Plays and stops pooled sounds, by message name or direct call. Both paths fetch the pooler
 * through one checked helper, so a missing pooler ends in a logged error and no action. Stopping
 * walks the pooler's whole active list, so systems that share a pooler silence each other's sounds
 * too.
 */
#include "game/audio/SoundPoolSystem.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(SoundPoolSystem) {
    m.Op("PlaySound", &SoundPoolSystem::PlaySound).Op("StopSound", &SoundPoolSystem::StopSound);
}

SoundPooler* SoundPoolSystem::Pooler(const char* operation) const {
    SoundPooler* p = pooler.Get();
    if (!p)
        engine::Log::Error(std::string(TypeName()) + " on '" + name() + "': pooler is not set, so " + operation +
                           " does nothing");
    return p;
}

PoolableSound* SoundPoolSystem::TakeSound(const char* operation) const {
    SoundPooler* p = Pooler(operation);
    // Null has two sources here: no pooler, or a pooler that could not make a copy.
    return p ? p->GetObject() : nullptr;
}

void SoundPoolSystem::PlaySound() {
    PoolableSound* sound = TakeSound("PlaySound");
    if (!sound) return;
    engine::Transform& t = sound->transform();
    t.position(transform().position());
    t.SetParent(&transform(), true);
    sound->Play();
}

void SoundPoolSystem::StopSound() {
    SoundPooler* p = Pooler("StopSound");
    if (!p) return;
    // Stop never changes the active list; a copy destroyed with its scene is skipped.
    for (const engine::Ref<PoolableSound>& sound : p->activePool)
        if (PoolableSound* s = sound.Get()) s->Stop();
}

ENGINE_FIELDS(SoundPoolSystem) { f.Field("pooler", &T::pooler); }

}  // namespace game
