#pragma once

namespace engine {

/// How the audio output runs. Buffer figures describe the device queue a
/// real-time back end would use; a file writer reports them but is not bound
/// by them.
struct AudioConfiguration {
    int sampleRate = 44100;    ///< Output frames per second. [8000, 192000]
    int dspBufferSize = 1024;  ///< Frames per output buffer. [16, 16384]
    int numBuffers = 4;        ///< Output buffers queued at once. [1, 32]
};

/// The output configuration of the current runtime (it returns to the defaults
/// with each new runtime). A new sample rate applies to back ends opened afterwards.
class AudioSettings {
public:
    static int outputSampleRate();
    static void GetDSPBufferSize(int& bufferLength, int& numBuffers);
    /// Returns false and logs an error (leaving the settings as they were) when out of range.
    static bool SetDSPBufferSize(int bufferLength, int numBuffers);
    static AudioConfiguration GetConfiguration();
    /// Returns false and logs an error (leaving the settings as they were) when a field is out of range.
    static bool Reset(const AudioConfiguration& config);
    /// Seconds of output the audio service has produced in this runtime.
    static double dspTime();
    /// Used by the audio service.
    static void AdvanceDspTime(double seconds);
};

}  // namespace engine
