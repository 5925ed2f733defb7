// The game's sounds: the WAV reader, and every clip the content names present and audible.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "content/Assets.h"
#include "content/Sounds.h"
#include "engine/core/SceneFile.h"

#include "EngineTest.h"

namespace {

/// A RIFF/WAVE image: a format chunk (PCM unless told) and a data chunk of the given samples.
std::string Wav(std::vector<std::int16_t> samples, std::uint16_t format = 1, std::uint16_t bits = 16,
                std::uint16_t channels = 1) {
    // Multi-byte numbers go in low byte first, as RIFF demands: 22050 is 0x5622 and is stored as
    // 22 56 00 00.
    std::string b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        for (int i = 0; i < 2; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    b += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of
    // data header, then two per sample. Four samples give 44.
    u32(static_cast<std::uint32_t>(36 + 2 * samples.size()));
    b += "WAVEfmt ";
    u32(16);
    u16(format);
    u16(channels);
    u32(22050);
    // The byte rate and the block size keep two bytes a sample even when `bits` is 8, so that
    // refusal case differs from a good image in the `bits` field alone.
    u32(22050u * 2u * channels);
    u16(static_cast<std::uint16_t>(2 * channels));
    u16(bits);
    b += "data";
    u32(static_cast<std::uint32_t>(2 * samples.size()));
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return b;
}

TEST(SoundsTest, ReadsSixteenBitPcm) {
    std::string error;
    auto clip = content::DecodeWav("t", Wav({0, 16384, -32768, 32767}), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->lengthSamples(), 4);
    // Samples are scaled by 32768: 16384 becomes 0.5 and the lowest value, -32768, becomes exactly
    // -1.
    EXPECT_FLOAT_EQ(clip->sampleData()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->sampleData()[2], -1.0f);
}

TEST(SoundsTest, RefusesWhatIsNotOne) {
    std::string full = Wav({1, 2, 3, 4});
    // The full image is 52 bytes. Cut by 3, its data chunk promises 8 bytes but holds 5; cut to
    // 36, it ends right after the format chunk.
    for (auto [bytes, why] : std::initializer_list<std::pair<std::string, const char*>>{
             {"", "not a RIFF/WAVE file"},
             {"RIFF0000AVI LIST", "not a RIFF/WAVE file"},
             {full.substr(0, full.size() - 3), "runs past the end"},
             {Wav({1, 2}, 3), "not PCM"},
             {Wav({1, 2}, 1, 8), "unsupported format"},
             {Wav({}), "no samples"},
             {full.substr(0, 36), "no data chunk"},
         }) {
        std::string error;
        EXPECT_FALSE(content::DecodeWav("t", bytes, error));
        EXPECT_NE(error.find(why), std::string::npos) << "got '" << error << "', want '" << why << "'";
    }
}

class ShippedSoundsTest : public testing_support::EngineTest {};

/// Every "sounds/..." name the content files hold.
void CollectSoundNames(const nlohmann::json& j, std::set<std::string>& out) {
    // A search backwards from position 0 can match only at the start, so this is a prefix test.
    if (j.is_string() && j.get_ref<const std::string&>().rfind("sounds/", 0) == 0) out.insert(j.get<std::string>());
    // Iterating a JSON object yields its values, so a key that looks like a sound name is not
    // collected.
    if (j.is_structured())
        for (const auto& item : j) CollectSoundNames(item, out);
}

TEST_F(ShippedSoundsTest, EveryClipTheContentNamesIsThereAndAudible) {
    runtime().resources().contentDir(CRAWLSPACE_CONTENT_DIR);
    content::MakeAssets();
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CRAWLSPACE_CONTENT_DIR))
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            // With exceptions off, malformed JSON gives a discarded value, which is neither string
            // nor structured and adds no names.
            CollectSoundNames(nlohmann::json::parse(in, nullptr, false), names);
        }
    // Without this floor, an empty set of names would skip the loop and let the test pass.
    EXPECT_GT(names.size(), 20u);
    for (const std::string& name : names) {
        auto clip = std::dynamic_pointer_cast<engine::AudioClip>(engine::SceneFile::LoadAsset(name));
        ASSERT_TRUE(clip) << name;
        ASSERT_TRUE(clip->hasSamples()) << name;
        float peak = 0;
        // The loudest sample may be a negative one, so the peak is taken over magnitudes.
        for (float v : clip->sampleData()) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f) << name << " is silent";
    }
    EXPECT_EQ(Errors(), 0) << "a sound file is missing or unreadable";
}

}  // namespace
