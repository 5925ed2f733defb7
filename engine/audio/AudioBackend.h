#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;

/// One sounding clip over one block of output, as the audio service hands it
/// to the back end: where it starts, how far it plays and how loud it is in
/// each ear. The clip is shared so a voice that ended this frame still mixes
/// its tail.
struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;    ///< Seconds into the clip at the start of the block.
    double advance = 0;     ///< Seconds of clip played over the block (real time x pitch); negative plays backward.
    bool loop = false;      ///< Wraps at the clip's end instead of falling silent.
    float gainLeft = 1;     ///< Linear. [>= 0]
    float gainRight = 1;    ///< Linear. [>= 0]
    InstanceId source = 0;  ///< The AudioSource that plays it.
};

/// One frame's worth of output.
struct AudioBlock {
    double seconds = 0;  ///< Real seconds the block covers.
    std::span<const AudioVoice> voices;
};

/// Where the mixed sound goes: a device, a file, nowhere. The audio service
/// owns one, opens it when it becomes the output and closes it when replaced
/// or when the runtime ends.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;
    /// Returns false when the back end cannot serve; it logs why as an error.
    virtual bool Open(const AudioConfiguration& /*config*/) { return true; }
    virtual void Render(const AudioBlock& block) = 0;
    virtual void Close() {}
};

/// Adds the voices into interleaved stereo frames (out.size() / 2 of them),
/// resampling each clip so that it plays voice.advance seconds across the
/// frames. Clips without samples and voices that do not advance add nothing.
void MixVoices(std::span<const AudioVoice> voices, std::span<float> stereoOut);

}  // namespace engine
