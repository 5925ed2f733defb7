#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

/// How a positional source gets quieter with distance from the listener.
enum class AudioRolloffMode {
    Logarithmic,  ///< minDistance / distance: the natural inverse-distance fall-off.
    Linear,       ///< Full at minDistance, silent at maxDistance.
};

/// Plays a clip from its object. Its own clip plays with Play (from the start,
/// optionally looping); PlayOneShot adds more clips on top that overlap it and
/// each other. Playback time moves with real (unscaled) time times pitch, so a
/// paused game (time scale 0) does not silence it; AudioListener::pause holds
/// every source but those that ignore it. A disabled source, or one on an
/// inactive object, is stopped.
class AudioSource final : public Behaviour {
    ENGINE_TYPE(AudioSource)
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// Giving a different clip stops the source's own playback (one-shots play on).
    void clip(std::shared_ptr<AudioClip> value);
    /// Loudness. [0, 1]; clamped.
    float volume() const { return volume_; }
    void volume(float value);
    /// Playback speed factor; below 0 plays backward. [-3, 3]; clamped.
    float pitch() const { return pitch_; }
    void pitch(float value);
    /// 0: flat, heard the same everywhere; 1: fully positional. [0, 1]; clamped.
    float spatialBlend() const { return spatialBlend_; }
    void spatialBlend(float value);
    /// Stereo balance of a flat source, -1 left to 1 right. [-1, 1]; clamped.
    float panStereo() const { return panStereo_; }
    void panStereo(float value);
    bool loop() const { return loop_; }
    void loop(bool value) { loop_ = value; }
    /// Plays the clip from the start whenever the source is enabled on an active object.
    bool playOnAwake() const { return playOnAwake_; }
    void playOnAwake(bool value) { playOnAwake_ = value; }
    /// Silent, but time still moves.
    bool mute() const { return mute_; }
    void mute(bool value) { mute_ = value; }
    /// Distance within which a positional source is at full volume, units. [>= 0]; clamped.
    float minDistance() const { return minDistance_; }
    void minDistance(float value);
    /// Distance beyond which it gets no quieter (logarithmic) or is silent (linear), units. [>= minDistance]
    float maxDistance() const { return maxDistance_; }
    void maxDistance(float value);
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void rolloffMode(AudioRolloffMode value) { rolloffMode_ = value; }
    /// Plays on while AudioListener::pause holds the others (menus, framework music).
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void ignoreListenerPause(bool value) { ignoreListenerPause_ = value; }
    /// The mixer group the source sends to; empty: straight to the output.
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
    void outputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> value) { group_ = std::move(value); }

    /// Playback position of the source's own clip, seconds. [0, clip length]; clamped.
    float time() const { return static_cast<float>(time_); }
    void time(float seconds);
    /// The source's own clip or a one-shot is sounding (also while waiting out a
    /// Play delay); false while paused or stopped.
    bool isPlaying() const;
    /// Pause was called and UnPause (or Play, or Stop) has not been since.
    bool isPaused() const { return paused_; }

    /// Plays the clip from the start (also when it is playing). Without a clip
    /// nothing plays; on a disabled source or inactive object it logs an error.
    void Play();
    /// Play after a delay of real seconds (the audio clock). [>= 0]
    void Play(float delaySeconds);
    /// Plays a clip once on top of whatever the source plays, at the source's
    /// volume times volumeScale [>= 0] and its pitch and position.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot; the time returns to 0.
    void Stop();
    /// Holds everything the source plays where it is.
    void Pause();
    void UnPause();
    /// One-shots still sounding.
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Used by the audio service.
    /// Moves playback on by dt real seconds and adds the voices it sounded over
    /// that time, with gains of the voice's own scale (the service applies the rest).
    void Advance(float dt, bool listenerPaused, std::vector<AudioVoice>& voices);

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double time = 0;
        float volumeScale = 1;
    };
    bool CanPlay(const char* operation);
    void EnsureRegistered();

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    std::vector<OneShot> oneShots_;
    double time_ = 0;
    double delay_ = 0;
    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;
    float panStereo_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
    bool ignoreListenerPause_ = false;
    bool playing_ = false;  // the source's own clip (or its delay)
    bool paused_ = false;
    bool registered_ = false;
};

}  // namespace engine
