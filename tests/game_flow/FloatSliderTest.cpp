// The live settings: the mixer volume slider and the shared float slider.

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "game/core/ObjectFloat.h"
#include "game/flow/FloatSlider.h"
#include "game/flow/VolumeSlider.h"

#include "MenuFixture.h"

using namespace menu_test;
using game::FloatSlider;
using game::VolumeSlider;

namespace {

// Holds one mixer per test, whose "volume" starts at 5. That lies outside the -80 to 0 the volume
// test maps to, so an untouched mixer can be told from a written one.
class SliderTest : public MenuTest {
protected:
    engine::Slider& MakeSlider(float min = 0, float max = 1, float value = 0) {
        auto& s = *Make("Slider").AddComponent<engine::Slider>();
        s.minValue(min);
        s.maxValue(max);
        s.SetValueWithoutNotify(value);
        return s;
    }
    std::shared_ptr<engine::AudioMixer> mixer = [] {
        auto m = engine::AudioMixer::Create("Master");
        m->ExposeParameter("volume", 5);
        return m;
    }();
    float Volume() const {
        float v = 0;
        // A failed lookup fails the test here, and the caller then gets 0.
        EXPECT_TRUE(mixer->GetFloat("volume", v));
        return v;
    }
};

TEST_F(SliderTest, VolumeFollowsTheSliderBetweenItsEndsHeldToTheUnitRange) {
    engine::Slider& slider = MakeSlider(0, 2, 0.8f);
    auto& vs = MakeWith<VolumeSlider>("Volume", [&](VolumeSlider& v) {
        v.mixer = mixer;
        v.slider = &slider;
        v.minVolume = -80;
        v.maxVolume = 0;
    });
    Tick();
    EXPECT_EQ(Volume(), 5) << "the mixer is left alone until the slider moves";

    struct Case {
        float value, want;
    };
    // Each value differs from the one before it, so each step is a real move that the slider
    // reports.
    for (auto [value, want] : {Case{0.5f, -40}, Case{1.3f, 0}, Case{0, -80}, Case{0.25f, -60}}) {
        slider.value(value);
        EXPECT_FLOAT_EQ(Volume(), want) << value;
    }
    // A direct call bypasses the slider; -3 is held to 0, which gives the minimum.
    vs.UpdateVolume(-3);
    EXPECT_FLOAT_EQ(Volume(), -80);
    EXPECT_EQ(engine::Messages::Send(vs.gameObject(), "UpdateVolume", 0.75f), 1);
    EXPECT_FLOAT_EQ(Volume(), -20);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SliderTest, FloatSliderStartsAtTheAssetAndWritesEveryMove) {
    // The constructor's 0.5 is the value ResetValue returns to; the 0.7 set next is just the
    // current value. The listener is added after that, so heard starts empty.
    auto sensitivity = std::make_shared<game::ObjectFloat>(0.5f);
    sensitivity->Value(0.7f);
    std::vector<float> heard;  // the asset's value at each notice
    sensitivity->OnValueChanged.Add([&] { heard.push_back(sensitivity->Value()); });
    engine::Slider& slider = MakeSlider(0, 1, 0.1f);
    auto& fs = MakeWith<FloatSlider>("Sensitivity", [&](FloatSlider& f) {
        f.slider = &slider;
        f.floatObj = sensitivity;
    });
    Tick();
    EXPECT_FLOAT_EQ(slider.value(), 0.7f);
    EXPECT_TRUE(heard.empty()) << "moving the slider to the asset's value does not write it back";

    slider.value(0.2f);  // the player drags it
    EXPECT_EQ(heard, std::vector<float>{0.2f});

    // SetValue moves the slider, whose move writes the asset, then writes the asset itself.
    heard.clear();
    fs.SetValue(0.9f);
    EXPECT_FLOAT_EQ(slider.value(), 0.9f);
    EXPECT_EQ(heard, (std::vector<float>{0.9f, 0.9f}));
    heard.clear();
    fs.SetValue(0.9f);  // the slider is already there: only the asset's own write
    EXPECT_EQ(heard, std::vector<float>{0.9f});

    heard.clear();
    // Resetting touches the asset alone and raises no notice, so slider and asset differ until the
    // next move or SetValue.
    fs.ResetValue();
    EXPECT_FLOAT_EQ(sensitivity->Value(), 0.5f);
    EXPECT_FLOAT_EQ(slider.value(), 0.9f) << "the slider stays where it was";
    EXPECT_TRUE(heard.empty());

    EXPECT_EQ(engine::Messages::Send(fs.gameObject(), "SetValue", 0.4f), 1);
    EXPECT_FLOAT_EQ(sensitivity->Value(), 0.4f);
    EXPECT_EQ(engine::Messages::Send(fs.gameObject(), "ResetValue"), 1);
    EXPECT_FLOAT_EQ(sensitivity->Value(), 0.5f);
    EXPECT_EQ(Errors(), 0);
}

// Three components each lack one part, and the last two share a slider. NoMixer says nothing at
// start, since it needs the mixer only when a volume is to be written.
TEST_F(SliderTest, MissingSliderMixerOrAssetIsLoggedNamingTheObject) {
    MakeWith<VolumeSlider>("NoSlider", [&](VolumeSlider& v) { v.mixer = mixer; });
    engine::Slider& slider = MakeSlider();
    auto& noMixer = MakeWith<VolumeSlider>("NoMixer", [&](VolumeSlider& v) { v.slider = &slider; });
    auto& noAsset = MakeWith<FloatSlider>("NoAsset", [&](FloatSlider& f) { f.slider = &slider; });
    Tick();
    // This move reaches NoMixer and gives its first error; the direct UpdateVolume call gives the
    // second. NoAsset logs nothing for the move.
    slider.value(0.5f);
    noMixer.UpdateVolume(1);
    noAsset.SetValue(0.3f);
    noAsset.ResetValue();
    std::vector<std::string> want = {
        "VolumeSlider on 'NoSlider': slider is not set",
        "FloatSlider on 'NoAsset': floatObj is not set; Start",
        "VolumeSlider on 'NoMixer': mixer is not set",
        "VolumeSlider on 'NoMixer': mixer is not set",
        "FloatSlider on 'NoAsset': floatObj is not set; SetValue",
        "FloatSlider on 'NoAsset': floatObj is not set; ResetValue",
    };
    // Stops the test on a wrong count, because the loop indexes the log by position.
    ASSERT_EQ(Errors(), static_cast<int>(want.size()));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of each message is free.
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(log().lines()[i].text.rfind(want[i], 0), 0u) << log().lines()[i].text;
    EXPECT_EQ(Volume(), 5);
}

}  // namespace
