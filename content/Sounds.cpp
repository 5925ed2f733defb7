/*
 * Turns a named WAV file into an audio clip. LoadSound checks the name, reads the whole file into
 * memory and passes the bytes to DecodeWav, which walks the chunks, checks the format and converts
 * the samples to floats. DecodeWav reports failure as a null clip with a reason; LoadSound logs
 * that reason and substitutes a silent clip, so its callers need no error path of their own.
 */
#include "content/Sounds.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

namespace content {

namespace {

// Little-endian: the bytes 44 AC 00 00 give 44100. Each char goes through unsigned char first, or
// a byte of 0x80 and above could be sign-extended over its neighbours. There is no bounds check,
// so the caller must know that all four bytes exist.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

std::shared_ptr<engine::AudioClip> DecodeWav(std::string_view name, std::string_view b, std::string& error) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    int channels = 0, rate = 0, bits = 0;
    std::string_view data;
    bool haveFormat = false, haveData = false;
    // The loop condition guarantees a whole chunk header, so the subtraction in the size check
    // below cannot wrap.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::string_view id = b.substr(at, 4);
        std::uint32_t size = U32(b, at + 4);
        std::size_t body = at + 8;
        if (size > b.size() - body) {
            error = "chunk '" + std::string(id) + "' runs past the end of the file";
            return nullptr;
        }
        // 16 bytes cover every field read here, the last ending at body + 15. Chunks with other
        // ids are skipped.
        if (id == "fmt " && size >= 16) {
            if (U16(b, body) != 1) {
                error = "not PCM";
                return nullptr;
            }
            channels = U16(b, body + 2);
            rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            data = b.substr(body, size);
            haveData = true;
        }
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no data chunk" : "no format chunk";
        return nullptr;
    }
    // Checked before the division below, which needs a channel count other than zero.
    if (bits != 16 || channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
        error = "unsupported format (" + std::to_string(channels) + " channels, " + std::to_string(bits) + " bits, " +
                std::to_string(rate) + " Hz); 16-bit mono or stereo is read";
        return nullptr;
    }
    // An incomplete last frame is dropped: 10 bytes of stereo make 2 frames, and the last 2 bytes
    // are ignored.
    const std::size_t frames = data.size() / (2u * static_cast<std::size_t>(channels));
    if (frames == 0) {
        error = "no samples";
        return nullptr;
    }
    // Samples stay interleaved. Dividing by 32768 maps -32768 to exactly -1 and 32767 to just
    // under 1.
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(static_cast<std::int16_t>(U16(data, 2 * i))) / 32768.0f;
    auto clip = engine::AudioClip::Create(std::string(name), static_cast<int>(frames), channels, rate);
    clip->SetData(samples);
    return clip;
}

std::shared_ptr<engine::AudioClip> LoadSound(std::string_view name) {
    const std::string file = "sounds/" + std::string(name) + ".wav";
    auto silent = [&](const std::string& why) {
        engine::Log::Error("sound '" + std::string(name) + "': " + why + "; it plays as silence");
        return engine::AudioClip::CreateWithoutSamples(std::string(name), 1.0f);
    };
    // Must come before the name is used to build a path.
    if (!engine::IsSafeResourceName(file)) return silent("the name is not a safe resource name");
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return silent("no runtime to find the content folder");
    std::ifstream in(rt->resources().contentDir() + "/" + file, std::ios::binary);
    if (!in) return silent("cannot read " + file + " (is the sound tool built?)");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    auto clip = DecodeWav(name, bytes.str(), error);
    return clip ? clip : silent(file + ": " + error);
}

}  // namespace content
