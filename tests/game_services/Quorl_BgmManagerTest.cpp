/*
 * Tests background music through three parts that meet in static events and stored settings: the
 * manager with its audio source, the panel with toggle and slider, and the saved values BGM_TYPE
 * and BGM_VOLUME_TYPE. Moving a control stores the new value and changes the source; at start the
 * flow is reversed and the stored values set the controls. Both components do their start work in
 * the first tick after they are built, so references and settings have to be in place before it.
 * The last fixture runs the game twice to show that the settings outlive a run.
 */
#include "engine/audio/AudioListener.h"
#include "engine/ui/UI.h"
#include "game/services/Quorl_BgmManager.h"
#include "game/services/Quorl_MusicSetting.h"

#include "ServicesFixture.h"

using namespace engine;
using game::Quorl_BgmManager;
using game::Quorl_MusicSetting;

namespace {

using Args = std::vector<std::string>;

/// A prepared manager with a long music clip, and a settings panel wired to its own toggle, slider and label.
struct BgmScene {
    Quorl_BgmManager* manager = nullptr;
    Quorl_MusicSetting* panel = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    Text* label = nullptr;
    // Reads the source through the manager on each call, so it is valid only while a manager is
    // set and has been prepared.
    AudioSource* source() const { return manager->_aud.Get(); }
};

class BgmTest : public services_test::ServicesTest {
protected:
    Quorl_BgmManager& MakeManager(const std::string& name = "GameObject") {
        BuildScope scope;
        auto* m = Make(name).AddComponent<Quorl_BgmManager>();
        // Reset creates the audio source, so a manager made without it has none. The clip is set
        // here as well because the first tick already plays it.
        m->Reset();
        m->_backGroundMusic = AudioClip::CreateWithoutSamples("theme", 60);
        return *m;
    }
    // Without a label, s.label stays null and the panel gets a null _volumeValue, which it has to
    // accept.
    Quorl_MusicSetting& MakePanel(BgmScene& s, bool withLabel = true) {
        BuildScope scope;
        auto& canvas = CreateUIObject("Canvas");
        canvas.AddComponent<Canvas>();
        s.toggle = CreateUIObject("BGMToggle", &canvas.transform()).AddComponent<Toggle>();
        s.slider = CreateUIObject("VolumeSlider", &canvas.transform()).AddComponent<Slider>();
        if (withLabel) s.label = CreateUIObject("VolumeText", &canvas.transform()).AddComponent<Text>();
        auto* p = CreateUIObject("Quorl_MusicSetting", &canvas.transform()).AddComponent<Quorl_MusicSetting>();
        p->_BGMController = s.toggle;
        p->_volumeSlider = s.slider;
        p->_volumeValue = s.label;
        s.panel = p;
        return *p;
    }
    BgmScene Both() {
        BgmScene s;
        s.manager = &MakeManager();
        MakePanel(s);
        Tick();  // both start
        return s;
    }
};

TEST_F(BgmTest, PreparationMakesALoopingSourceThatPlaysThroughTheListenersPause) {
    auto& obj = Make("Music");
    obj.transform().localPosition({1, 2, 3});
    obj.transform().localScale({2, 2, 2});
    obj.transform().localEulerAngles({0, 45, 0});
    auto* m = obj.AddComponent<Quorl_BgmManager>();
    m->Reset();
    EXPECT_EQ(obj.name(), "Quorl_BGM Manager");
    EXPECT_EQ(obj.transform().localPosition(), Vector3(0));
    EXPECT_EQ(obj.transform().localScale(), Vector3(1));
    EXPECT_EQ(obj.transform().localRotation(), Quaternion(1, 0, 0, 0));
    ASSERT_NE(m->_aud.Get(), nullptr);
    EXPECT_EQ(m->_aud.Get(), obj.GetComponent<AudioSource>());
    EXPECT_TRUE(m->_aud->loop());
    EXPECT_TRUE(m->_aud->ignoreListenerPause());
    m->Reset();  // again: the source it has is kept
    EXPECT_EQ(obj.GetComponents<AudioSource>().size(), 1u);
}

TEST_F(BgmTest, FirstRunPlaysTheMusicAndThePanelShowsOnAndSix) {
    auto& manager = MakeManager();
    EXPECT_EQ(Quorl_BgmManager::instance(), &manager);
    EXPECT_EQ(manager.gameObject().sceneName(), SceneManager::persistentScene().name());
    Tick();
    AudioSource& music = *manager._aud;
    EXPECT_EQ(music.clip(), manager._backGroundMusic);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(Infos(), Args{"BGM 开启"});
    // The default of -1 is neither on nor off, so a key that was never written fails the check.
    EXPECT_EQ(Settings::GetInt("BGM_TYPE", -1), 1);
    EXPECT_FLOAT_EQ(music.volume(), 1.0f);  // the stored volume waits for a settings panel
    EXPECT_FALSE(Settings::HasKey("BGM_VOLUME_TYPE"));

    BgmScene s;
    MakePanel(s);
    Tick();
    EXPECT_TRUE(s.toggle->isOn());
    EXPECT_FLOAT_EQ(s.slider->maxValue(), 10.0f);
    EXPECT_FLOAT_EQ(s.slider->value(), 6.0f);
    EXPECT_EQ(s.label->text(), "音量：6");
    // The volume is the slider step divided by the slider's maximum: 6 / 10 = 0.6.
    EXPECT_FLOAT_EQ(music.volume(), 0.6f);
    EXPECT_EQ(Settings::GetInt("BGM_VOLUME_TYPE", -1), 6);
    // Setting the toggle from the stored state must not raise its event, or the manager would
    // start the music again and log a second line.
    EXPECT_EQ(Infos(), Args{"BGM 开启"});  // showing the state switched nothing
    EXPECT_EQ(Errors(), 0);
}

TEST_F(BgmTest, TheToggleSwitchesTheMusicOffAndBackOnFromTheStart) {
    BgmScene s = Both();
    Ticks(50);
    s.toggle->isOn(false);
    EXPECT_FALSE(s.source()->isPlaying());
    EXPECT_TRUE(s.source()->isPaused());
    EXPECT_EQ(Settings::GetInt("BGM_TYPE", -1), 0);
    const float heldAt = s.source()->time();
    // The clip has to be well past its beginning, otherwise a restart and a resume would look the
    // same further down.
    ASSERT_GT(heldAt, 0.5f);
    Ticks(10);
    EXPECT_FLOAT_EQ(s.source()->time(), heldAt);

    s.toggle->isOn(true);
    EXPECT_TRUE(s.source()->isPlaying());
    EXPECT_FALSE(s.source()->isPaused());
    EXPECT_FLOAT_EQ(s.source()->time(), 0.0f) << "played again from the start, not resumed";
    EXPECT_EQ(Settings::GetInt("BGM_TYPE", -1), 1);
    EXPECT_EQ(Infos(), (Args{"BGM 开启", "BGM 关闭", "BGM 开启"}));
}

TEST_F(BgmTest, TheSliderStoresTheWholeStepAndSetsTheVolume) {
    BgmScene s = Both();
    // Only the stored step and the label are cut to whole numbers; the volume keeps the fraction.
    // So 3.7 stores 3 but plays at 0.37, and 0.4 stores 0 but is still heard at 0.04. The value 42
    // is clamped to 10, and having 0.4 before it makes that a real change of the slider.
    for (auto [value, step, label] :
         {std::tuple{3.7f, 3, "音量：3"}, {10.0f, 10, "音量：10"}, {0.4f, 0, "音量：0"}, {42.0f, 10, "音量：10"}}) {
        s.slider->value(value);
        EXPECT_EQ(Settings::GetInt("BGM_VOLUME_TYPE", -1), step) << value;
        EXPECT_EQ(s.label->text(), label);
        EXPECT_FLOAT_EQ(s.source()->volume(), std::min(value, 10.0f) / 10.0f) << value;
    }
}

TEST_F(BgmTest, RaisingTheEventsSwitchesTheManagerWithoutAPanel) {
    auto& manager = MakeManager();
    Tick();
    // The events are static, so other code can switch the music without holding a reference to the
    // manager.
    Quorl_BgmManager::BGM_OFF().Invoke();
    EXPECT_FALSE(manager._aud->isPlaying());
    Quorl_BgmManager::BGM_ON().Invoke();
    EXPECT_TRUE(manager._aud->isPlaying());
    EXPECT_TRUE(Messages::Has(manager, "BGM_Play"));
    EXPECT_TRUE(Messages::Has(manager, "BGM_Stop"));
}

TEST_F(BgmTest, ALaterManagerRemovesItsObjectAndLeavesNoHandlersBehind) {
    auto& first = MakeManager();
    auto& later = MakeManager("Quorl_BGM Manager");
    Ref<SceneObject> laterObj(later.gameObject());
    EXPECT_EQ(Quorl_BgmManager::instance(), &first);
    Tick();
    EXPECT_FALSE(laterObj);
    // One handler each means the removed manager is not subscribed. A leftover handler would call
    // into a destroyed component at the next switch.
    EXPECT_EQ(Quorl_BgmManager::BGM_ON().size(), 1u);
    EXPECT_EQ(Quorl_BgmManager::BGM_OFF().size(), 1u);
    EXPECT_EQ(Infos(), Args{"BGM 开启"});  // only the first one started

    DestroyImmediate(first.gameObject());
    EXPECT_TRUE(Quorl_BgmManager::BGM_ON().empty());
    EXPECT_EQ(Quorl_BgmManager::instance(), nullptr);
}

TEST_F(BgmTest, WithoutAManagerThePanelDoesNothing) {
    BgmScene s;
    MakePanel(s);
    // The value is moved off its default before the start, and the maximum of 1 checked below
    // shows that the panel did not set its range of 10.
    s.slider->value(0.5f);
    Tick();
    EXPECT_FALSE(s.toggle->isOn());
    EXPECT_FLOAT_EQ(s.slider->maxValue(), 1.0f);
    EXPECT_EQ(s.label->text(), "");
    // Toggle, slider and direct call are each tried, and none of them may store a setting while no
    // manager exists to act on it.
    s.toggle->isOn(true);
    s.slider->value(0.2f);
    s.panel->BGM_Volume_Setting();
    EXPECT_FALSE(Settings::HasKey("BGM_TYPE"));
    EXPECT_FALSE(Settings::HasKey("BGM_VOLUME_TYPE"));
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(BgmTest, ThePanelShowsTheStoredStateWithoutTellingOtherListeners) {
    Settings::SetInt("BGM_TYPE", 1);
    Settings::SetInt("BGM_VOLUME_TYPE", 3);
    MakeManager();
    BgmScene s;
    MakePanel(s);
    int toggleEvents = 0, sliderEvents = 0;
    // The listeners are added before the tick because the panel copies the stored state into its
    // controls when it starts. Other listeners must not take that for a player's input.
    s.toggle->onValueChanged.Add([&](bool) { ++toggleEvents; });
    s.slider->onValueChanged.Add([&](float) { ++sliderEvents; });
    Tick();
    EXPECT_TRUE(s.toggle->isOn());
    EXPECT_FLOAT_EQ(s.slider->value(), 3.0f);
    EXPECT_EQ(toggleEvents, 0);
    EXPECT_EQ(sliderEvents, 0);
}

TEST_F(BgmTest, MissingReferencesAreLoggedErrorsNamingTheObject) {
    {
        BuildScope scope;
        Make("Bare").AddComponent<Quorl_BgmManager>();  // never prepared: no audio source
    }
    Tick();
    EXPECT_TRUE(log().Contains("Quorl_BgmManager on 'Bare'", LogType::Error));
    EXPECT_EQ(Settings::GetInt("BGM_TYPE", -1), 1);  // the setting is still stored

    log().Clear();
    // The unprepared manager from above still exists, so the panel does not take the quiet path it
    // has without a manager and reports its missing references.
    auto& panel = MakeWith<Quorl_MusicSetting>("Panel");
    Tick();
    EXPECT_TRUE(log().Contains("Quorl_MusicSetting on 'Panel'", LogType::Error));
    panel.BGM_Volume_Setting();
    // One error comes from the start in the tick and one from the direct call, since the log was
    // cleared before the panel was made.
    EXPECT_EQ(log().Count("_volumeSlider", LogType::Error), 2);
}

TEST_F(BgmTest, APanelWithoutALabelStillSetsTheVolume) {
    MakeManager();
    BgmScene s;
    MakePanel(s, false);
    Tick();
    s.slider->value(8);
    EXPECT_FLOAT_EQ(Quorl_BgmManager::instance()->_aud->volume(), 0.8f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(BgmTest, TheMusicPlaysOnWhileTheListenerIsPaused) {
    BgmScene s = Both();
    AudioListener::pause(true);
    const float t = s.source()->time();
    Ticks(10);
    EXPECT_GT(s.source()->time(), t);
    // The pause is static and would outlast this test's objects, so it is switched back.
    AudioListener::pause(false);
}

class BgmRestartTest : public services_test::RestartTest {
protected:
    Quorl_BgmManager& StartGame() {
        BuildScope scope;
        auto* m = SceneObject::Create("GameObject").AddComponent<Quorl_BgmManager>();
        m->Reset();
        m->_backGroundMusic = AudioClip::CreateWithoutSamples("theme", 60);
        return *m;
    }
};

TEST_F(BgmRestartTest, MusicSwitchedOffStaysOffAtTheNextStart) {
    Runtime& first = Run();
    auto& m1 = StartGame();
    first.Tick(0.02f);
    EXPECT_TRUE(m1._aud->isPlaying());
    // Raising the event stores 0 under BGM_TYPE, and that value is the only thing the second run
    // can learn the choice from.
    Quorl_BgmManager::BGM_OFF().Invoke();

    Runtime& second = Run();
    auto& m2 = StartGame();
    second.Tick(0.02f);
    // The extra frames would reveal music that starts late instead of in the first frame.
    second.TickFrames(5, 0.02f);
    EXPECT_FALSE(m2._aud->isPlaying());
    EXPECT_TRUE(log().Contains("BGM 关闭", LogType::Info));
    // The first run did log this line, so the check relies on log() holding the lines of the
    // current run only.
    EXPECT_FALSE(log().Contains("BGM 开启", LogType::Info));
}

}  // namespace
