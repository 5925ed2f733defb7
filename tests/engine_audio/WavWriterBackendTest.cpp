/*
 * Renders short scenes to a WAV file and checks the header and samples read back from it. A test
 * installs the writer with UseWav, builds its scene, ticks a known number of frames and calls
 * Finish, which swaps the writer out before reading, so sizes and samples are final. Expected
 * values follow from the tick length of 1/16 s and the rate of 44100 frames a second. The last
 * test needs no file or scene: it calls MixVoices directly on a four-sample ramp.
 */
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>

#include "AudioFixture.h"

using namespace engine;
using audio_test::AudioTest;
using audio_test::kFrame;

namespace {

/// A WAV file read back: its format fields and its samples.
struct Wav {
    std::string riff, wave, fmt, dataTag;
    std::uint32_t riffSize = 0, dataSize = 0, rate = 0;
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::vector<std::int16_t> samples;  // interleaved left, right

    // Counts on two channels; a lone sample at the end is dropped by the division.
    std::size_t frames() const { return samples.size() / 2; }
    // Dividing by 32767 makes full scale read back as exactly 1. The index is not checked, so f
    // must be below frames().
    float Left(std::size_t f) const { return samples[2 * f] / 32767.0f; }
    float Right(std::size_t f) const { return samples[2 * f + 1] / 32767.0f; }
    /// Largest magnitude of a channel over a range of frames.
    float Peak(int channel, std::size_t from, std::size_t to) const {
        // A range without frames gives 0 as well, so a peak of 0 means silence only together with
        // a check that frames were written.
        float peak = 0;
        for (std::size_t f = from; f < to && f < frames(); ++f)
            peak = std::max(peak, std::abs(samples[2 * f + static_cast<std::size_t>(channel)] / 32767.0f));
        return peak;
    }
    /// Upward zero crossings of the left channel in a range of frames.
    int Crossings(std::size_t from, std::size_t to) const {
        int n = 0;
        // Starts one frame in because each step looks at the frame before. Zero counts as the
        // upper side, so silence adds no crossings, while a 440 Hz tone adds about 440 a second.
        for (std::size_t f = from + 1; f < to && f < frames(); ++f)
            if (samples[2 * (f - 1)] < 0 && samples[2 * f] >= 0) ++n;
        return n;
    }
};

// Reads fixed offsets, not a chunk list: it expects a 16-byte format chunk with the data chunk
// right behind it, so samples start at byte 44. An extra chunk in between would shift every field
// after it.
Wav ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    // A missing or too short file gives an empty Wav, which then fails the caller's checks on tags
    // and sizes.
    if (b.size() < 44) return w;
    // WAV numbers are little-endian: bytes 68 and 172 give 68 + 172 * 256 = 44100.
    auto u16 = [&](std::size_t o) { return static_cast<std::uint16_t>(b[o] | (b[o + 1] << 8)); };
    auto u32 = [&](std::size_t o) { return static_cast<std::uint32_t>(u16(o) | (u16(o + 2) << 16)); };
    w.riff.assign(b.begin(), b.begin() + 4);
    w.riffSize = u32(4);
    w.wave.assign(b.begin() + 8, b.begin() + 12);
    w.fmt.assign(b.begin() + 12, b.begin() + 16);
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.bits = u16(34);
    w.dataTag.assign(b.begin() + 36, b.begin() + 40);
    w.dataSize = u32(40);
    // Reads to the end of the file rather than to dataSize, so tests can compare the header's
    // claim with what is really there. The bound skips an odd last byte.
    for (std::size_t o = 44; o + 1 < b.size(); o += 2) w.samples.push_back(static_cast<std::int16_t>(u16(o)));
    return w;
}

class WavWriterBackendTest : public AudioTest {
protected:
    std::filesystem::path Path() { return TempDir() / "out.wav"; }
    WavWriterBackend& UseWav() {
        auto wav = std::make_unique<WavWriterBackend>(Path());
        // Taken before the move empties the pointer. The reference must not be used after Finish,
        // which replaces the back end.
        WavWriterBackend& ref = *wav;
        EXPECT_TRUE(service().SetBackend(std::move(wav)));
        return ref;
    }
    /// Puts the null back end back, which closes and finishes the file.
    Wav Finish() {
        service().SetBackend(nullptr);
        return ReadWav(Path());
    }
};

TEST_F(WavWriterBackendTest, WritesStereo16BitPcmOfTheRunsLength) {
    UseWav();
    Listener();
    Source("Tone", AudioClip::Tone("a440", 440, 2, 0.5f)).Play();
    Ticks(16, kFrame);  // one second
    Wav w = Finish();
    EXPECT_EQ(w.riff, "RIFF");
    EXPECT_EQ(w.wave, "WAVE");
    EXPECT_EQ(w.fmt, "fmt ");
    EXPECT_EQ(w.dataTag, "data");
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.frames(), 44100u);
    // A frame is two channels of two bytes, so one second is 176400 bytes.
    EXPECT_EQ(w.dataSize, 44100u * 4);
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
    EXPECT_EQ(w.riffSize, 36 + w.dataSize);
    EXPECT_NEAR(w.Peak(0, 0, w.frames()), 0.5f, 0.01f);
    EXPECT_NEAR(w.Crossings(0, w.frames()), 440, 2);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(WavWriterBackendTest, PitchResamplesAndTheClipEndsSooner) {
    UseWav();
    Listener();
    // A one-second tone at double speed: an octave up, over in half a second.
    Source("Tone", AudioClip::Tone("a220", 220, 1, 0.5f), [](AudioSource& s) { s.pitch(2); }).Play();
    Ticks(16, kFrame);
    Wav w = Finish();
    ASSERT_EQ(w.frames(), 44100u);
    EXPECT_NEAR(w.Crossings(0, 22050), 220, 2);  // 440 Hz for half a second
    EXPECT_NEAR(w.Peak(0, 100, 22000), 0.5f, 0.01f);
    // The clip ends near frame 22050; starting 50 frames later leaves room for the exact edge.
    EXPECT_EQ(w.Peak(0, 22100, w.frames()), 0) << "silence after the clip's end";
}

TEST_F(WavWriterBackendTest, VolumeDistanceAndSideShapeEachEar) {
    UseWav();
    Listener();
    auto tone = AudioClip::Tone("a440", 440, 2, 0.8f);
    // Four units to the right, logarithmic from 1 unit: a quarter, in the right ear only.
    auto& src = Source("Drip", tone, [](AudioSource& s) {
        s.spatialBlend(1);
        s.volume(0.5f);
    });
    src.transform().position(Vector3(4, 0, 0));
    src.Play();
    Ticks(8, kFrame);
    Wav w = Finish();
    // 0.8 from the tone, 0.5 from the volume and 1/4 from the distance make 0.1.
    EXPECT_NEAR(w.Peak(1, 0, w.frames()), 0.8f * 0.5f * 0.25f, 0.005f);
    EXPECT_EQ(w.Peak(0, 0, w.frames()), 0);
}

TEST_F(WavWriterBackendTest, OverlappingVoicesAddAndLoudMixesClip) {
    UseWav();
    Listener();
    auto& src = Source("Steps", nullptr);
    auto tone = AudioClip::Tone("a440", 440, 1, 0.7f);
    src.PlayOneShot(tone);
    src.PlayOneShot(tone);  // in phase: twice as loud, past full scale
    Ticks(4, kFrame);
    Wav w = Finish();
    // 0.7 + 0.7 is 1.4, which has to be held at full scale and must not wrap round to the other
    // sign.
    EXPECT_NEAR(w.Peak(0, 0, w.frames()), 1.0f, 1e-4f);
    int clipped = 0;
    // Counts samples at either limit, since a clipped wave stays flat there for several frames in
    // a row.
    for (std::size_t f = 0; f < w.frames(); ++f) clipped += std::abs(w.samples[2 * f]) == 32767;
    EXPECT_GT(clipped, 10);
}

TEST_F(WavWriterBackendTest, ClipsWithoutSamplesAndAListenerPauseWriteSilence) {
    UseWav();
    Listener();
    Source("Music", Clip(10)).Play();
    Ticks(4, kFrame);
    auto& tone = Source("Tone", AudioClip::Tone("a440", 440, 2, 0.5f));
    tone.Play();
    // Paused before the tone has had a tick, so none of it may reach the file.
    AudioListener::pause(true);
    Ticks(4, kFrame);
    Wav w = Finish();
    // Four ticks before the pause and four during it make half a second: silence is written out,
    // not left out, and the file keeps pace with game time.
    EXPECT_EQ(w.frames(), 44100u / 2);
    EXPECT_EQ(w.Peak(0, 0, w.frames()), 0);
}

TEST_F(WavWriterBackendTest, AFileThatCannotBeOpenedIsALoggedErrorAndTheRunGoesOn) {
    // The folders do not exist, so opening the file fails.
    auto wav = std::make_unique<WavWriterBackend>(TempDir() / "missing" / "folder" / "out.wav");
    WavWriterBackend& ref = *wav;
    EXPECT_FALSE(service().SetBackend(std::move(wav)));
    EXPECT_TRUE(ref.failed());
    EXPECT_EQ(log().Count("WavWriterBackend: cannot open for writing", LogType::Error), 1);
    Listener();
    auto& src = Source("Tone", AudioClip::Tone("a440", 440, 1));
    src.Play();
    Ticks(3, kFrame);
    // The source's clock still advances without a working file: three ticks are 0.1875 s.
    EXPECT_FLOAT_EQ(src.time(), 3 * kFrame);
    EXPECT_EQ(Errors(), 1);
}

TEST_F(WavWriterBackendTest, TheHeaderIsKeptCurrentWhileWriting) {
    WavWriterBackend& wav = UseWav();
    Listener();
    Source("Tone", AudioClip::Tone("a440", 440, 5, 0.5f)).Play();
    Ticks(24, kFrame);  // 1.5 s: the header was brought up to date after the first second
    // Read while the writer is still installed, so this sees what a run cut short would leave
    // behind.
    Wav w = ReadWav(Path());
    EXPECT_GE(w.dataSize, 44100u * 4);
    EXPECT_TRUE(wav.Flush());
    w = ReadWav(Path());
    // After Flush the header has to match the count exactly, not just the last full second.
    EXPECT_EQ(w.dataSize, wav.framesWritten() * 4);
    EXPECT_EQ(w.frames(), wav.framesWritten());
}

TEST_F(WavWriterBackendTest, OddFrameLengthsAddUpWithoutDrift) {
    WavWriterBackend& wav = UseWav();
    Ticks(100, 0.0173f);
    // A tick is 762.93 frames long. Dropping the fraction each time would give 76200 after 100
    // ticks; carrying it over gives 76293.
    EXPECT_EQ(wav.framesWritten(), static_cast<std::uint64_t>(std::llround(100 * 0.0173f * 44100.0)));
}

TEST(MixVoices, ResamplesWithLinearInterpolationAndLoops) {
    auto clip = AudioClip::Create("ramp", 4, 1, 4);  // four frames a second: 0, 1, 2, 3
    const float ramp[] = {0, 1, 2, 3};
    clip->SetData(ramp);
    // Position and advance are in seconds, and the advance is spread over the whole output. With 8
    // frames for 1 s of a clip at 4 frames a second, each output frame moves half a clip frame.
    auto mix = [&](double position, double advance, bool loop, int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
        AudioVoice v{clip, position, advance, loop, 1.0f, 0.5f, 0};
        MixVoices(std::span<const AudioVoice>(&v, 1), out);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i) left.push_back(out[static_cast<std::size_t>(2 * i)]);
        // The voice's two gains are 1 and 0.5, so the right sample is half the left one.
        EXPECT_FLOAT_EQ(out[1], out[0] * 0.5f);
        return left;
    };
    // The last value lies at clip frame 3.5, halfway between 3 and the silence after the end,
    // hence 1.5.
    EXPECT_EQ(mix(0, 1, false, 8), (std::vector<float>{0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 1.5f}));  // half speed
    EXPECT_EQ(mix(0.5, 1, false, 2), (std::vector<float>{2, 0}));  // past the end is silence
    // Starts at clip frame 2 and moves one frame at a time; after 3 the loop wraps to 0.
    EXPECT_EQ(mix(0.5, 1, true, 4), (std::vector<float>{2, 3, 0, 1}));
    EXPECT_EQ(mix(0.5, -0.5, false, 2), (std::vector<float>{2, 1}));  // backward
    EXPECT_EQ(mix(0.25, 0, false, 2), (std::vector<float>{0, 0}));    // a held voice is silent
}

}  // namespace
