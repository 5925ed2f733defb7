#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "game/audio/PoolableSound.h"

namespace game {

/// An interface sound: a private copy of a sound object template, played and
/// stopped directly, outside any pool. The copy is made when this component is
/// created, as a child of its object, so it lives and dies with it.
class UISound : public engine::Behaviour {
    ENGINE_TYPE(UISound)
public:
    /// The template: a root carrying a PoolableSound and its audio source. Must be set.
    std::shared_ptr<engine::Prefab> sound;

    void Awake() override;
    /// Switches the copy on and plays it.
    void Play();
    /// Fades the copy out.
    void Stop();

    /// The copy; nullptr when the template was missing or unusable.
    PoolableSound* soundInstance() const { return soundInstance_.Get(); }

private:
    PoolableSound* Instance(const char* operation) const;
    engine::Ref<PoolableSound> soundInstance_;
};

}  // namespace game
