#pragma once
// Shared set-up of the audio tests: sources and listeners made the way content
// code makes them, and a view of what the service hands the output.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

#include "EngineTest.h"

namespace audio_test {

/// Frame length that adds up exactly in binary floating point.
constexpr float kFrame = 0.0625f;

class AudioTest : public testing_support::EngineTest {
protected:
    engine::AudioService& service() { return runtime().GetService<engine::AudioService>(); }

    /// A clip with a length and no samples.
    static std::shared_ptr<engine::AudioClip> Clip(float seconds, const std::string& name = "clip") {
        return engine::AudioClip::CreateWithoutSamples(name, seconds);
    }

    /// A source (not playing on wake unless asked) whose fields are filled before it wakes.
    engine::AudioSource& Source(const std::string& name, std::shared_ptr<engine::AudioClip> clip,
                                const std::function<void(engine::AudioSource&)>& setup = {}) {
        return MakeWith<engine::AudioSource>(name, [&](engine::AudioSource& s) {
            s.playOnAwake(false);
            s.clip(std::move(clip));
            if (setup) setup(s);
        });
    }

    engine::AudioListener& Listener(const engine::Vector3& position = engine::Vector3(0),
                                    const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0)) {
        auto& obj = Make("Ears");
        obj.transform().SetPositionAndRotation(position, rotation);
        return *obj.AddComponent<engine::AudioListener>();
    }

    /// The voices the given source sounded in the last frame.
    std::vector<engine::AudioVoice> VoicesOf(const engine::AudioSource& source) {
        std::vector<engine::AudioVoice> out;
        for (auto& v : service().voices())
            if (v.source == source.GetInstanceID()) out.push_back(v);
        return out;
    }
};

}  // namespace audio_test
