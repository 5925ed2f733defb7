/*
 * Checks that a volume fade runs on game ticks and ends with its source: eight ticks of 1/16 s
 * take a linear one-second fade from 1 to 0.5.
 */
#include "AudioFixture.h"

using namespace engine;
using audio_test::AudioTest;
using audio_test::kFrame;

namespace {

using AudioTweensTest = AudioTest;

TEST_F(AudioTweensTest, DOFadeMovesTheVolumeAndIsBoundToTheSource) {
    auto& src = Source("Music", Clip(10), [](AudioSource& s) { s.volume(1); });
    TweenHandle fade = DOFade(src, 0, 1).SetEase(Ease::Linear);
    Ticks(8, kFrame);
    EXPECT_NEAR(src.volume(), 0.5f, 1e-4f);
    EXPECT_TRUE(Tween::IsTweening(src));
    // Eight ticks would finish the fade; the ninth carries it clearly past its end.
    Ticks(9, kFrame);
    EXPECT_FLOAT_EQ(src.volume(), 0);
    EXPECT_FALSE(fade.IsActive());

    TweenHandle again = DOFade(src, 1, 1);
    Tick(kFrame);
    DestroyImmediate(src.gameObject());
    Ticks(2, kFrame);
    EXPECT_FALSE(again.IsActive()) << "dies with its source";
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
