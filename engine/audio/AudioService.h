#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"

namespace engine {

class AudioListener;
class AudioSource;

/// Once a frame, after animation: moves every playing source on by real
/// (unscaled) time times its pitch, works out how loud each voice is in each ear (volume, mute,
/// listener volume, mixer group, distance and direction from the listener),
/// and hands the frame's voices to the output back end. The output starts as a
/// NullAudioBackend; the app may put a WavWriterBackend (or a device) in its place.
class AudioService final : public Service {
public:
    explicit AudioService(Runtime& runtime);
    ~AudioService() override;
    void OnPhase(FramePhase phase) override;

    /// Makes a back end the output: the old one is closed, the new one opened
    /// with the current AudioSettings. nullptr puts a NullAudioBackend back.
    /// Returns whether the new one opened (it logs why not).
    bool SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    /// Sources and listeners call these when they wake; the destroyed drop out by themselves.
    void Register(AudioSource& source);
    void Register(AudioListener& listener);

    /// The listener positional sound is heard by: the first registered one that
    /// is enabled on an active object; nullptr when none. While a scene load or
    /// unload is under way and none is active, sound is still heard from where
    /// the last one stood, and the listener warnings wait for the scenes to settle.
    AudioListener* activeListener() const;
    /// Voices handed to the back end in the last frame.
    std::size_t voiceCount() const { return voices_.size(); }
    const std::vector<AudioVoice>& voices() const { return voices_; }
    std::size_t sourceCount() const;

    /// Linear gain a positional source gets at a distance (before the spatial blend).
    static float Rolloff(const AudioSource& source, float distance);

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<AudioVoice> voices_;
    bool warnedNoListener_ = false;
    bool warnedManyListeners_ = false;
    std::uint64_t sceneChangesSeen_ = 0;
    bool haveLastEars_ = false;
    Vector3 lastEarPosition_{0};
    Quaternion lastEarRotation_{1, 0, 0, 0};
};

}  // namespace engine
