/*
 * Tracks playback positions for a source's own clip and its overlapping one-shots, without
 * touching any samples. Play and PlayOneShot only set up state; each frame the audio service calls
 * Advance, which emits one voice per sounding clip and then moves its position on. The service
 * afterwards multiplies volume, pan and distance into those voices. The own clip and the one-shots
 * share the pitch and the pause flag, while the start delay and looping belong to the own clip
 * alone.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// A source that fires one-shots faster than they end (a footstep every frame
// on a long clip) would otherwise grow without bound; the oldest give way.
constexpr std::size_t kMaxOneShots = 64;

// The setters pass the current value as fallback, so NaN or infinity leaves the property as it
// was.
float ClampFinite(float value, float lo, float hi, float fallback) {
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}
}  // namespace

ENGINE_MESSAGES(AudioSource) {
    m.Op("Play", static_cast<void (AudioSource::*)()>(&AudioSource::Play))
        .Op("PlayDelayed", static_cast<void (AudioSource::*)(float)>(&AudioSource::Play))
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause);
}

void AudioSource::clip(std::shared_ptr<AudioClip> value) {
    // Assigning the clip already in place must not interrupt it, so playback is reset only for a
    // different one.
    if (value == clip_) return;
    clip_ = std::move(value);
    playing_ = false;
    time_ = 0;
    delay_ = 0;
}

void AudioSource::volume(float value) { volume_ = ClampFinite(value, 0.0f, 1.0f, volume_); }
void AudioSource::pitch(float value) { pitch_ = ClampFinite(value, -3.0f, 3.0f, pitch_); }
void AudioSource::spatialBlend(float value) { spatialBlend_ = ClampFinite(value, 0.0f, 1.0f, spatialBlend_); }
void AudioSource::panStereo(float value) { panStereo_ = ClampFinite(value, -1.0f, 1.0f, panStereo_); }
void AudioSource::minDistance(float value) { minDistance_ = ClampFinite(value, 0.0f, 1e9f, minDistance_); }
void AudioSource::maxDistance(float value) { maxDistance_ = ClampFinite(value, 0.0f, 1e9f, maxDistance_); }

void AudioSource::time(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip_->length()));
}

bool AudioSource::isPlaying() const { return (playing_ || !oneShots_.empty()) && !paused_; }

bool AudioSource::CanPlay(const char* operation) {
    if (isActiveAndEnabled()) return true;
    Log::Error("AudioSource on '" + gameObject().name() + "': " + operation +
               ": cannot play a disabled source or one on an inactive object");
    return false;
}

void AudioSource::EnsureRegistered() {
    // Play and PlayOneShot call this as well as Awake, so a source that woke without a current
    // runtime still joins the service later.
    if (registered_) return;
    if (Runtime* rt = Runtime::Current()) {
        rt->GetService<AudioService>().Register(*this);
        registered_ = true;
    }
}

void AudioSource::Play() { Play(0.0f); }

void AudioSource::Play(float delaySeconds) {
    if (!clip_) return;  // nothing to play; the game treats a missing clip as silence
    if (!CanPlay("Play")) return;
    EnsureRegistered();
    playing_ = true;
    paused_ = false;
    // A negative or non-finite delay means starting at once.
    delay_ = std::isfinite(delaySeconds) ? std::max(0.0f, delaySeconds) : 0.0;
    // Backward playback starts at the end.
    time_ = pitch_ < 0 ? clip_->length() : 0.0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Error("AudioSource on '" + gameObject().name() + "': PlayOneShot was given no clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    EnsureRegistered();
    // One-shots are appended in start order, so the front one is the oldest; at 64 it is cut off
    // to make room for the new one.
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    // The length has to be read before the next line moves the clip pointer away.
    const double start = pitch_ < 0 ? oneShot->length() : 0.0;
    oneShots_.push_back({std::move(oneShot), start, ClampFinite(volumeScale, 0.0f, 1e6f, 1.0f)});
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    delay_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // An idle source ignores Pause, so isPaused does not turn true with nothing to hold.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Awake() { EnsureRegistered(); }

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(float dt, bool listenerPaused, std::vector<AudioVoice>& voices) {
    // Returning before the delay is touched means a pause also freezes the wait before a delayed
    // start.
    if (paused_ || (listenerPaused && !ignoreListenerPause_)) return;
    const InstanceId id = GetInstanceID();
    // Forward playback ends at the clip's end, backward playback at its start.
    auto ended = [](double t, double length, double advance) {
        // The direction test lets a forward clip at 0 or a backward clip at its full length start
        // without counting as finished. With no advance (pitch 0 or a zero-length frame) only an
        // empty clip ends.
        return length <= 0 || (advance > 0 && t >= length) || (advance < 0 && t <= 0);
    };

    if (playing_ && !clip_) playing_ = false;
    if (playing_) {
        double playDt = dt;
        if (delay_ > 0) {
            // With a delay of 0.05 s and frames of 0.02 s, two frames reduce the wait to 0.01 s;
            // the third uses that up and plays its remaining 0.01 s.
            if (playDt < delay_) {
                delay_ -= playDt;
                // A negative value marks a frame spent entirely waiting, so no voice is emitted
                // below.
                playDt = -1;
            } else {
                playDt -= delay_;  // what is left of the frame after the wait
                delay_ = 0;
            }
        }
        if (playDt >= 0) {
            const double length = clip_->length();
            const double advance = playDt * pitch_;
            // The voice takes the position before the advance, since it describes the stretch of
            // clip covered by this frame.
            voices.push_back({clip_, time_, advance, loop_, 1.0f, 1.0f, id});
            time_ += advance;
            if (loop_) {
                // fmod keeps the sign of its input, so backward loops need the extra step: in a 2
                // s clip, 0.5 - 0.75 gives -0.25, which becomes 1.75. The length test avoids
                // dividing by zero.
                time_ = length > 0 ? std::fmod(time_, length) : 0.0;
                if (time_ < 0) time_ += length;
            } else if (ended(time_, length, advance)) {
                playing_ = false;
                time_ = 0;
            }
        }
    }

    if (oneShots_.empty()) return;
    // One-shots use the whole frame, even while the own clip is still waiting out its delay.
    const double advance = static_cast<double>(dt) * pitch_;
    for (auto& shot : oneShots_) {
        voices.push_back({shot.clip, shot.time, advance, false, shot.volumeScale, shot.volumeScale, id});
        shot.time += advance;
    }
    // Finished shots are removed only after their voices were added, so the last partial stretch
    // is still handed over.
    std::erase_if(oneShots_, [&](const OneShot& s) { return ended(s.time, s.clip->length(), advance); });
}

ENGINE_FIELDS(AudioSource) {
    // Properties go through the getters and setters, so values set this way get the same clamping,
    // and a new clip resets playback as it does from code.
    f.Property("clip", &T::clip, &T::clip);
    f.Property("volume", &T::volume, &T::volume).Range(0, 1);
    f.Property("pitch", &T::pitch, &T::pitch).Range(-3, 3);
    f.Property("spatialBlend", &T::spatialBlend, &T::spatialBlend).Range(0, 1);
    f.Property("panStereo", &T::panStereo, &T::panStereo).Range(-1, 1);
    f.Property("loop", &T::loop, &T::loop);
    f.Property("playOnAwake", &T::playOnAwake, &T::playOnAwake);
    f.Property("mute", &T::mute, &T::mute);
    f.Property("minDistance", &T::minDistance, &T::minDistance).Unit("units").Min(0);
    f.Property("maxDistance", &T::maxDistance, &T::maxDistance).Unit("units");
    f.Property("rolloffMode", &T::rolloffMode, &T::rolloffMode).Names({"Logarithmic", "Linear"});
    f.Property("ignoreListenerPause", &T::ignoreListenerPause, &T::ignoreListenerPause);
    f.Property("outputAudioMixerGroup", &T::outputAudioMixerGroup, &T::outputAudioMixerGroup);
}

}  // namespace engine
