#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Mixes the voices into a 16-bit PCM stereo WAV file, so a headless run can
/// be heard afterwards. The file is made (or truncated) when the back end is
/// opened; its header is brought up to date about once a second of audio and
/// on Close, so a run that dies early still leaves a playable file. Failing to
/// open or write is a logged error; after one, the back end stays silent.
class WavWriterBackend final : public AudioBackend {
public:
    explicit WavWriterBackend(std::filesystem::path path);
    ~WavWriterBackend() override;
    WavWriterBackend(const WavWriterBackend&) = delete;
    WavWriterBackend& operator=(const WavWriterBackend&) = delete;

    std::string_view Name() const override { return "WavWriterBackend"; }
    bool Open(const AudioConfiguration& config) override;
    void Render(const AudioBlock& block) override;
    void Close() override;
    /// Writes the header's sizes and flushes; returns false (logged) on a write failure.
    bool Flush();

    const std::filesystem::path& path() const { return path_; }
    bool isOpen() const { return file_ != nullptr; }
    /// A failure to open or write has happened; nothing more is written.
    bool failed() const { return failed_; }
    /// The first failure, as logged; empty while none has happened.
    const std::string& error() const { return error_; }
    /// Stereo frames written so far.
    std::uint64_t framesWritten() const { return framesWritten_; }
    int sampleRate() const { return sampleRate_; }

private:
    void Fail(const std::string& what);
    bool WriteHeader();

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    std::string error_;
    int sampleRate_ = 44100;
    double secondsRendered_ = 0;  ///< Drives how many frames are due, so fractions of a frame are not lost.
    std::uint64_t framesWritten_ = 0;
    std::uint64_t framesAtLastHeader_ = 0;
    std::vector<float> mix_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
