/*
 * Awake makes one child copy of the template and keeps its PoolableSound. Play and Stop both reach
 * it through Instance, so either one logs an error and does nothing when Awake ended without a
 * usable copy.
 */
#include "game/effects/UISound.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(UISound) { m.Op("Play", &UISound::Play).Op("Stop", &UISound::Stop); }

void UISound::Awake() {
    if (!sound) {
        engine::Log::Error("UISound on '" + name() + "': sound is not set, so it has nothing to play");
        return;
    }
    engine::SceneObject* copy = engine::Instantiate(sound, &transform());
    if (!copy) return;
    soundInstance_ = copy->GetComponent<PoolableSound>();
    // The copy stays in the scene even then; only the reference is empty.
    if (!soundInstance_.Get())
        engine::Log::Error("UISound on '" + name() + "': sound '" + sound->name + "' has no PoolableSound on its root");
}

PoolableSound* UISound::Instance(const char* operation) const {
    PoolableSound* s = soundInstance_.Get();
    if (!s) engine::Log::Error("UISound on '" + name() + "': no sound copy, so " + operation + " does nothing");
    return s;
}

void UISound::Play() {
    PoolableSound* s = Instance("Play");
    if (!s) return;
    // Switched on first, because the copy may be inactive when Play is called.
    s->gameObject().SetActive(true);
    s->Play();
}

void UISound::Stop() {
    if (PoolableSound* s = Instance("Stop")) s->Stop();
}

ENGINE_FIELDS(UISound) { f.Field("sound", &T::sound); }

}  // namespace game
