#pragma once
// Scene pieces the sound tests share: sound object templates with clips of a
// known length, pools, systems and a player to place sounds around.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/PoolableSound.h"
#include "game/audio/SoundPoolSystem.h"
#include "game/audio/SoundPooler.h"

#include "GameTest.h"

namespace sound_test {

/// A clip of the given length, without samples (it plays, times and ends like any other).
inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds = 0.1f) {
    return engine::AudioClip::CreateWithoutSamples(name, seconds);
}

/// A profile that always plays at exactly this volume and pitch.
inline game::SoundProfile Fixed(std::shared_ptr<engine::AudioClip> clip, float volume = 0.5f, float pitch = 1) {
    return game::SoundProfile{std::move(clip), volume, volume, pitch, pitch};
}

class SoundTest : public testing_support::GameTest {
protected:
    // The pooled sounds' clips are short, so a played sound ends within a few frames.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds = 0.1f) {
        return sound_test::Clip(name, seconds);
    }
    /// A sound object template: an audio source (not playing on awake) and a PoolableSound with these profiles.
    static std::shared_ptr<engine::Prefab> Template(std::vector<game::SoundProfile> profiles, bool loop = false,
                                                    const std::string& name = "Sound") {
        return std::make_shared<engine::Prefab>(name, [profiles, loop](engine::SceneObject& root) {
            auto* src = root.AddComponent<engine::AudioSource>();
            src->playOnAwake(false);
            src->loop(loop);
            auto* sound = root.AddComponent<game::PoolableSound>();
            sound->sounds = profiles;
            sound->source = src;
        });
    }

    game::SoundPooler& MakePooler(std::shared_ptr<engine::Prefab> prefab) {
        return MakeWith<game::SoundPooler>("Pooler", [&](game::SoundPooler& p) { p.ObjectPrefab = std::move(prefab); });
    }

    template <typename T = game::SoundPoolSystem>
    T& MakeSystem(const std::string& name, game::SoundPooler* pooler, engine::Vector3 position = {},
                  const std::function<void(T&)>& setup = {}) {
        return MakeWith<T>(name, [&](T& s) {
            s.transform().position(position);
            if (pooler) s.pooler = pooler;
            if (setup) setup(s);
        });
    }

    /// A lone sound object (of no pool) built from a template, active.
    game::PoolableSound& MakeSound(std::vector<game::SoundProfile> profiles, bool loop = false) {
        engine::SceneObject* obj = engine::Instantiate(Template(std::move(profiles), loop));
        return *obj->GetComponent<game::PoolableSound>();
    }

    static int Live(const std::vector<engine::Ref<game::PoolableSound>>& pool) {
        int n = 0;
        for (const auto& r : pool) n += r.Get() != nullptr;
        return n;
    }
};

}  // namespace sound_test
