#include "engine/audio/AudioService.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManagerState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

AudioService::AudioService(Runtime& runtime) : Service(runtime), backend_(std::make_unique<NullAudioBackend>()) {
    backend_->Open(AudioSettings::GetConfiguration());
    runtime.Subscribe(FramePhase::Audio, *this);
}

AudioService::~AudioService() {
    voices_.clear();
    if (backend_) backend_->Close();
}

bool AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) backend_->Close();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    return backend_->Open(AudioSettings::GetConfiguration());
}

void AudioService::Register(AudioSource& source) {
    Ref<AudioSource> ref(source);
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void AudioService::Register(AudioListener& listener) {
    Ref<AudioListener> ref(listener);
    if (std::find(listeners_.begin(), listeners_.end(), ref) == listeners_.end()) listeners_.push_back(ref);
}

AudioListener* AudioService::activeListener() const {
    for (auto& ref : listeners_)
        if (AudioListener* l = ref.Get(); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

std::size_t AudioService::sourceCount() const {
    return static_cast<std::size_t>(
        std::count_if(sources_.begin(), sources_.end(), [](const Ref<AudioSource>& s) { return s.IsAlive(); }));
}

float AudioService::Rolloff(const AudioSource& source, float distance) {
    const float minD = source.minDistance();
    const float maxD = std::max(minD, source.maxDistance());
    if (distance <= minD) return 1.0f;
    if (source.rolloffMode() == AudioRolloffMode::Linear) {
        if (maxD <= minD) return 0.0f;
        return std::clamp(1.0f - (distance - minD) / (maxD - minD), 0.0f, 1.0f);
    }
    // Beyond maxDistance the logarithmic curve holds its last value.
    return minD / std::min(distance, maxD);
}

void AudioService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Audio) return;
    const TimeState& time = runtime().time();
    const bool listenerPaused = AudioListener::pause();

    // A scene change makes two scenes, each with its camera, live side by side for a few frames, or
    // leaves none for a moment (the old level gone, the next screen not yet in): neither is a fault of
    // the scenes, so the listener checks judge only a settled set of scenes, and in the gap the ears
    // stay where they last were, so music and the rest play on without a cut.
    SceneManagerState& scenes = runtime().scenes();
    const bool scenesChanging = scenes.Pending() || scenes.changes() != sceneChangesSeen_;
    sceneChangesSeen_ = scenes.changes();

    AudioListener* listener = activeListener();
    if (listener) {
        lastEarPosition_ = listener->transform().position();
        lastEarRotation_ = listener->transform().rotation();
        haveLastEars_ = true;
    } else if (!scenesChanging) {
        haveLastEars_ = false;
    }
    const bool hearing = haveLastEars_;
    const Vector3 earPosition = lastEarPosition_;
    const Quaternion earRotation = lastEarRotation_;
    if (!scenesChanging) {
        int activeListeners = 0;
        for (auto& ref : listeners_)
            if (AudioListener* l = ref.Get(); l && l->isActiveAndEnabled()) ++activeListeners;
        if (activeListeners > 1 && !warnedManyListeners_) {
            Log::Warning("AudioService: " + std::to_string(activeListeners) +
                         " audio listeners are active; sound is heard by the one on '" + listener->gameObject().name() +
                         "'");
        }
        warnedManyListeners_ = activeListeners > 1;
    }
    const Quaternion toEar = glm::inverse(earRotation);
    const float masterVolume = AudioListener::volume();

    voices_.clear();
    bool anyDead = false;
    const std::size_t n = sources_.size();  // sources that wake during the pass join next frame
    for (std::size_t i = 0; i < n; ++i) {
        AudioSource* s = sources_[i].Get();
        if (!s) {
            anyDead = true;
            continue;
        }
        if (!s->isActiveAndEnabled()) continue;
        const std::size_t first = voices_.size();
        // Sound keeps its own clock: real time, so the pause menu's time scale 0 does not silence it.
        Guarded(s, "AudioSource", [&] { s->Advance(time.unscaledDeltaTime, listenerPaused, voices_); });
        if (voices_.size() == first) continue;

        // Loudness common to every voice of the source.
        float gain = s->mute() ? 0.0f : s->volume() * masterVolume;
        if (auto& group = s->outputAudioMixerGroup()) gain *= group->Gain();
        float pan = s->panStereo() * (1.0f - s->spatialBlend());
        if (!hearing) {
            gain = 0;  // no ears, no sound
        } else if (s->spatialBlend() > 0) {
            const Vector3 offset = toEar * (s->transform().position() - earPosition);
            const float distance = glm::length(offset);
            const float blend = s->spatialBlend();
            gain *= 1.0f + (Rolloff(*s, distance) - 1.0f) * blend;
            if (distance > 1e-5f) pan += blend * offset.x / distance;
        }
        pan = std::clamp(pan, -1.0f, 1.0f);
        const float left = gain * std::min(1.0f, 1.0f - pan);
        const float right = gain * std::min(1.0f, 1.0f + pan);
        for (std::size_t v = first; v < voices_.size(); ++v) {
            voices_[v].gainLeft *= left;
            voices_[v].gainRight *= right;
        }
    }
    if (anyDead) std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s.IsAlive(); });
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l.IsAlive(); });

    if (!hearing && !scenesChanging && !voices_.empty() && !warnedNoListener_) {
        Log::Warning("AudioService: sources are playing but no AudioListener is active, so nothing is heard");
        warnedNoListener_ = true;
    }

    AudioSettings::AdvanceDspTime(time.unscaledDeltaTime);
    AudioBlock block{time.unscaledDeltaTime, voices_};
    Guarded(nullptr, "audio back end", [&] { backend_->Render(block); });
}

}  // namespace engine
