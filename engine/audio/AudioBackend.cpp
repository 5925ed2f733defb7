#include "engine/audio/AudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

void MixVoices(std::span<const AudioVoice> voices, std::span<float> stereoOut) {
    const std::size_t frames = stereoOut.size() / 2;
    if (frames == 0) return;
    for (const AudioVoice& v : voices) {
        const AudioClip* clip = v.clip.get();
        if (!clip || !clip->hasSamples() || v.advance == 0 || !std::isfinite(v.advance)) continue;
        if (v.gainLeft <= 0 && v.gainRight <= 0) continue;
        const std::vector<float>& data = clip->sampleData();
        const auto channels = static_cast<std::size_t>(clip->channels());
        const std::size_t rightChannel = channels > 1 ? 1 : 0;
        const double length = clip->lengthSamples();
        const auto count = static_cast<std::size_t>(clip->lengthSamples());
        // Positions in clip frames: resampling falls out of stepping by the
        // clip's own rate times how fast the voice moves through it.
        const double step = v.advance * clip->frequency() / static_cast<double>(frames);
        double pos = v.position * clip->frequency();
        for (std::size_t i = 0; i < frames; ++i, pos += step) {
            double p = pos;
            if (v.loop) {
                if (p >= length || p < 0) {
                    p = std::fmod(p, length);
                    if (p < 0) p += length;
                    if (p >= length) p = 0;  // a tiny negative wraps onto the end itself
                }
            } else if (p < 0 || p >= length) {
                // Playing forward past the end (or backward past the start) stays silent.
                if ((step > 0 && p >= length) || (step < 0 && p < 0)) break;
                continue;
            }
            const auto i0 = static_cast<std::size_t>(p);
            const float t = static_cast<float>(p - static_cast<double>(i0));
            std::size_t i1 = i0 + 1;
            const bool hasNext = i1 < count || v.loop;
            if (i1 >= count) i1 = 0;
            const float* a = &data[i0 * channels];
            const float* b = &data[i1 * channels];
            const float l = a[0] + ((hasNext ? b[0] : 0.0f) - a[0]) * t;
            const float r = a[rightChannel] + ((hasNext ? b[rightChannel] : 0.0f) - a[rightChannel]) * t;
            stereoOut[2 * i] += l * v.gainLeft;
            stereoOut[2 * i + 1] += r * v.gainRight;
        }
    }
}

}  // namespace engine
