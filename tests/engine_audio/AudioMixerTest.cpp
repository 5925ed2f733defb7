/*
 * Exercises the mixer, its groups and the static output settings, and checks them by values read
 * back, by gains on the voices the service produced, and by logged errors. A parameter reaches a
 * voice through its group and the source routed to that group, so the group test sets the
 * parameter, ticks a frame and then reads the voices. The output settings are shared by the tests,
 * so one test changes them and the next checks that a new runtime is back at the defaults.
 */
#include <cmath>

#include "AudioFixture.h"

using namespace engine;
using audio_test::AudioTest;
using audio_test::kFrame;

namespace {

using AudioMixerTest = AudioTest;

TEST_F(AudioMixerTest, ExposedParametersAreSetReadAndClearedByName) {
    auto mixer = AudioMixer::Create("Master");
    mixer->ExposeParameter("volume", 0);
    // A value the mixer does not hold, so a GetFloat that returned true without writing would
    // show.
    float v = 123;
    EXPECT_TRUE(mixer->GetFloat("volume", v));
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_TRUE(mixer->SetFloat("volume", -40));
    EXPECT_TRUE(mixer->GetFloat("volume", v));
    EXPECT_FLOAT_EQ(v, -40);
    EXPECT_TRUE(mixer->ClearFloat("volume"));
    EXPECT_TRUE(mixer->GetFloat("volume", v));
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_EQ(mixer->exposedParameters(), std::vector<std::string>{"volume"});
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AudioMixerTest, UnknownNamesAndBadValuesAreRefusedAndReportedOnce) {
    auto mixer = AudioMixer::Create("Master");
    mixer->ExposeParameter("volume", -5);
    float v = 7;
    EXPECT_FALSE(mixer->GetFloat("Volume", v));
    EXPECT_FLOAT_EQ(v, 7) << "untouched";
    EXPECT_FALSE(mixer->ClearFloat("music"));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(mixer->SetFloat("music", -10));
    EXPECT_EQ(log().Count("AudioMixer 'Master': SetFloat: no exposed parameter named 'music'", LogType::Error), 1);
    EXPECT_FALSE(mixer->SetFloat("volume", NAN));
    EXPECT_TRUE(mixer->GetFloat("volume", v));
    EXPECT_FLOAT_EQ(v, -5);
    // The three tries at 'music' share one report, which leaves room for just one more error in
    // this total.
    EXPECT_EQ(Errors(), 2);
}

TEST_F(AudioMixerTest, DecibelsBecomeLinearGainWithMinus80AsSilence) {
    // Gain is 10^(dB/20): -20 gives 0.1 and 6.0206 gives about 2. From -80 down the wanted gain is
    // 0.
    for (auto [db, gain] :
         {std::pair{0.0f, 1.0f}, {-20.0f, 0.1f}, {-40.0f, 0.01f}, {-80.0f, 0.0f}, {-200.0f, 0.0f}, {6.0206f, 2.0f}}) {
        EXPECT_NEAR(AudioMixer::DecibelsToGain(db), gain, 1e-4f) << db;
    }
}

TEST_F(AudioMixerTest, AGroupFollowsItsParameterAndScalesItsSources) {
    auto mixer = AudioMixer::Create("Master");
    mixer->ExposeParameter("volume", 0);
    auto music = mixer->AddGroup("Music", "volume");
    auto plain = mixer->AddGroup("Effects");
    EXPECT_EQ(mixer->FindGroup("Music"), music);
    EXPECT_EQ(mixer->FindGroup("Nope"), nullptr);
    // The group points back at its mixer weakly, so a group does not keep the mixer alive; the
    // local pointer does.
    EXPECT_EQ(music->audioMixer.lock(), mixer);
    EXPECT_FLOAT_EQ(plain->Gain(), 1);

    Listener();
    auto& src = Source("Music", Clip(10), [&](AudioSource& s) {
        s.outputAudioMixerGroup(music);
        s.volume(0.5f);
    });
    src.Play();
    mixer->SetFloat("volume", -20);
    Tick(kFrame);
    ASSERT_EQ(VoicesOf(src).size(), 1u);
    // -20 dB is a gain of 0.1, times the source's volume of 0.5.
    EXPECT_NEAR(VoicesOf(src)[0].gainLeft, 0.05f, 1e-6f);
    mixer->SetFloat("volume", -80);
    Tick(kFrame);
    EXPECT_FLOAT_EQ(VoicesOf(src)[0].gainRight, 0);
}

TEST_F(AudioMixerTest, OutputSettingsAreReadAndSetWithinTheirRanges) {
    int length = 0, buffers = 0;
    AudioSettings::GetDSPBufferSize(length, buffers);
    EXPECT_EQ(length, 1024);
    EXPECT_EQ(buffers, 4);
    EXPECT_EQ(AudioSettings::outputSampleRate(), 44100);

    EXPECT_TRUE(AudioSettings::SetDSPBufferSize(256, 2));
    AudioSettings::GetDSPBufferSize(length, buffers);
    EXPECT_EQ(length, 256);
    EXPECT_EQ(buffers, 2);

    // Each pair breaks one limit, too low or too high, and each refusal logs one error, hence the
    // four below.
    for (auto [len, num] : {std::pair{0, 4}, {1024, 0}, {100000, 4}, {1024, 99}}) {
        EXPECT_FALSE(AudioSettings::SetDSPBufferSize(len, num));
    }
    AudioSettings::GetDSPBufferSize(length, buffers);
    EXPECT_EQ(length, 256) << "a refused change leaves the settings alone";
    EXPECT_EQ(Errors(), 4);
    EXPECT_TRUE(log().Contains("AudioSettings.SetDSPBufferSize: buffer length 0 is outside [16, 16384]"));

    AudioConfiguration config = AudioSettings::GetConfiguration();
    config.sampleRate = 22050;
    EXPECT_TRUE(AudioSettings::Reset(config));
    EXPECT_EQ(AudioSettings::outputSampleRate(), 22050);
    config.sampleRate = 10;
    EXPECT_FALSE(AudioSettings::Reset(config));
    EXPECT_EQ(AudioSettings::outputSampleRate(), 22050);
}

// Keep this after the test above, whose leftovers it looks for.
TEST_F(AudioMixerTest, OutputSettingsAndOutputTimeStartCleanWithEachRuntime) {
    // The test above changed them; this runtime must not see it.
    int length = 0, buffers = 0;
    AudioSettings::GetDSPBufferSize(length, buffers);
    EXPECT_EQ(length, 1024);
    EXPECT_EQ(AudioSettings::outputSampleRate(), 44100);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 0);
    service();
    Ticks(4, kFrame);
    // Four frames of 0.0625 s add up to exactly 0.25, so the clock can be compared as a double.
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 4 * kFrame);
}

}  // namespace
