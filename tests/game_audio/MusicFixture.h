#pragma once
// Scene pieces the music and event-sound tests share: clips of known length,
// audio sources that do not play on their own, a counter step for the
// iteration triggers and a plain collider to hand to trigger hooks.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Counter.h"
#include "game/core/Iteration.h"

#include "GameTest.h"

namespace music_test {

/// A clip of the given length, without samples (it plays, times and ends like any other).
inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds = 10) {
    return engine::AudioClip::CreateWithoutSamples(name, seconds);
}

class MusicTest : public testing_support::GameTest {
protected:
    // The music tests' clips are long enough to outlast any fade.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds = 10) {
        return music_test::Clip(name, seconds);
    }
    std::shared_ptr<game::Counter> counter = std::make_shared<game::Counter>(0);

    /// A source on obj that stays silent until played.
    static engine::AudioSource& AddSource(engine::SceneObject& obj, float volume = 1, bool loop = false) {
        auto* src = obj.AddComponent<engine::AudioSource>();
        src->playOnAwake(false);
        src->loop(loop);
        src->volume(volume);
        return *src;
    }

    /// A trigger T (an iteration trigger) on its own object, waiting for counter step 0,
    /// which the counter stands at; setup fills its fields before it wakes.
    template <typename T>
    T& MakeTrigger(const std::string& name, const std::function<void(T&)>& setup = {}) {
        engine::BuildScope scope;
        auto& obj = Make(name);
        auto* box = obj.AddComponent<engine::BoxCollider>();
        box->isTrigger(true);
        auto* step = obj.AddComponent<game::Iteration>();
        step->counter = counter;
        step->iteraton = 0;
        T& t = *obj.AddComponent<T>();
        if (setup) setup(t);
        return t;
    }
};

}  // namespace music_test
