/*
 * Mixes voices into 16-bit samples and appends them to a file whose header is rewritten in place
 * as it grows. Open writes a header for zero frames, Render appends the frames that have come due,
 * and Flush and Close patch the sizes. They share file_, the frame counters and failed_; once Fail
 * has set that flag, Render and Flush return at once until the next Open.
 */
#include "engine/audio/WavWriterBackend.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr std::uint64_t kHeaderBytes = 44;
// The RIFF size field is 32 bits; stop before it would overflow.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes;

// Low byte first whatever the host's own order: 0x1234 is stored as 0x34, 0x12.
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}
}  // namespace

WavWriterBackend::WavWriterBackend(std::filesystem::path path) : path_(std::move(path)) {}

WavWriterBackend::~WavWriterBackend() { Close(); }

void WavWriterBackend::Fail(const std::string& what) {
    // Read before the string building and logging below, which could change errno.
    const std::string reason = errno ? std::strerror(errno) : "unknown error";
    if (!failed_) {
        error_ = "WavWriterBackend: cannot " + what + " \"" + path_.string() + "\": " + reason;
        Log::Error(error_);
    }
    failed_ = true;
}

bool WavWriterBackend::Open(const AudioConfiguration& config) {
    // Must come before the resets: finishing the earlier file's header still needs its own
    // sampleRate_ and framesWritten_.
    Close();
    failed_ = false;
    error_.clear();
    sampleRate_ = config.sampleRate;
    secondsRendered_ = 0;
    framesWritten_ = framesAtLastHeader_ = 0;
    errno = 0;
    file_ = std::fopen(path_.string().c_str(), "wb");
    if (!file_) {
        Fail("open for writing");
        return false;
    }
    if (!WriteHeader()) return false;
    return true;
}

bool WavWriterBackend::WriteHeader() {
    const std::uint64_t dataBytes = framesWritten_ * kChannels * kBytesPerSample;
    std::uint8_t h[kHeaderBytes];
    std::memcpy(h, "RIFF", 4);
    // Counts everything after the first 8 bytes: the other 36 of the header plus the samples, so
    // 100 frames (400 bytes) give 436.
    Put32(h + 4, static_cast<std::uint32_t>(36 + dataBytes));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);  // PCM format chunk size
    Put16(h + 20, 1);   // PCM
    Put16(h + 22, kChannels);
    Put32(h + 24, static_cast<std::uint32_t>(sampleRate_));
    Put32(h + 28, static_cast<std::uint32_t>(sampleRate_ * kChannels * kBytesPerSample));
    Put16(h + 32, kChannels * kBytesPerSample);
    Put16(h + 34, 8 * kBytesPerSample);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, static_cast<std::uint32_t>(dataBytes));
    // The second seek returns to the end, so the next Render appends instead of overwriting the
    // first samples.
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h ||
        std::fseek(file_, 0, SEEK_END) != 0) {
        Fail("write the header of");
        return false;
    }
    framesAtLastHeader_ = framesWritten_;
    return true;
}

void WavWriterBackend::Render(const AudioBlock& block) {
    // Written as a negated comparison so that NaN is turned away too; added to the running total,
    // it would stay there.
    if (!file_ || failed_ || !(block.seconds > 0)) return;
    // Frames due so far, from the running total, so frame-length rounding never drifts.
    secondsRendered_ += block.seconds;
    // At 44100 Hz, blocks of 1/128 s are 344.53 frames each: the totals round to 345, 689 and
    // 1034, so the blocks write 345, 344 and 345 frames.
    const auto due = static_cast<std::uint64_t>(std::llround(secondsRendered_ * sampleRate_));
    if (due <= framesWritten_) return;
    std::uint64_t frames = due - framesWritten_;
    if ((framesWritten_ + frames) * kChannels * kBytesPerSample > kMaxDataBytes) {
        errno = EFBIG;  // the largest size a WAV file can have
        Fail("write more audio to");
        return;
    }
    mix_.assign(static_cast<std::size_t>(frames) * kChannels, 0.0f);
    MixVoices(block.voices, mix_);
    bytes_.resize(mix_.size() * kBytesPerSample);
    for (std::size_t i = 0; i < mix_.size(); ++i) {
        // The clamp keeps the scaled value within -32767 to 32767, so the cast to 16 bits cannot
        // wrap.
        const float s = std::clamp(mix_[i], -1.0f, 1.0f);
        const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        Put16(&bytes_[2 * i], static_cast<std::uint16_t>(v));
    }
    if (std::fwrite(bytes_.data(), 1, bytes_.size(), file_) != bytes_.size()) {
        Fail("write audio to");
        return;
    }
    framesWritten_ += frames;
    if (framesWritten_ - framesAtLastHeader_ >= static_cast<std::uint64_t>(sampleRate_)) Flush();
}

bool WavWriterBackend::Flush() {
    if (!file_ || failed_) return false;
    if (!WriteHeader()) return false;
    if (std::fflush(file_) != 0) {
        Fail("flush");
        return false;
    }
    return true;
}

// A second call does nothing, so the destructor may follow an explicit Close. After a failure the
// header keeps the sizes last written.
void WavWriterBackend::Close() {
    if (!file_) return;
    if (!failed_) WriteHeader();
    if (std::fclose(file_) != 0 && !failed_) Fail("close");
    file_ = nullptr;
}

}  // namespace engine
