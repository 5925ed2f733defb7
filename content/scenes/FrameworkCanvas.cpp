// Build index 0: the publisher framework's canvas. Its start button loads the
// title behind the minimum loading time, then shows the info panel. Beside it
// stand the framework's services, which survive every scene change: the pause
// and tip panels with the healthy-gaming notice, the timed tip, the music and
// its setting, the ad managers and the ad-button registry, the service buttons
// and the word filter.
#include "content/Assets.h"
#include "content/Build.h"
#include "content/Scenes.h"
#include "engine/audio/Audio.h"
#include "game/audio/AudioBufferSizeHandler.h"
#include "game/core/DontDestroy.h"
#include "game/core/PersistentObject.h"
#include "game/services/BadWordTest.h"
#include "game/services/EmailManager.h"
#include "game/services/MoreGameManager.h"
#include "game/services/PolicyManager.h"
#include "game/services/QuorlADManager.h"
#include "game/services/QuorlRewardManager.h"
#include "game/services/Quorl_BgmManager.h"
#include "game/services/Quorl_CanvasController.h"
#include "game/services/Quorl_MusicSetting.h"
#include "game/services/Quorl_PausePanelManager.h"
#include "game/services/ShowADManager.h"
#include "game/services/TipTimer.h"

namespace content {

using namespace engine;

namespace {

const Color kPanel(0.08f, 0.08f, 0.1f, 0.95f);

/// The start canvas: home panel (start, music setting, service buttons), loading panel, info panel.
void BuildCanvas() {
    auto& root = CreateUIObject("Canvas");
    root.AddComponent<Canvas>();
    auto* scaler = root.AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({1280, 720});
    auto* canvas = root.AddComponent<game::Quorl_CanvasController>();
    canvas->Reset();  // names it "Quorl_Canvas" and draws it over everything
    canvas->MINI_LOADING_TIME = 2;
    Transform* t = &root.transform();

    auto& home = UIImage("HomePanel", t, {0.5f, 0.5f}, {0, 0}, {1280, 720}, Color(0.02f, 0.02f, 0.03f, 1));
    UILabel("Title", &home.transform(), {0.5f, 0.78f}, {0, 0}, {1000, 120}, "CRAWLSPACE", 96);
    Button& start = UIButton("StartButton", &home.transform(), {0.5f, 0.5f}, {0, 0}, {360, 110}, "开始游戏");

    // The music setting: on/off and the volume step 0-10, stored for the next start.
    auto& music = UIElement("MusicSetting", &home.transform(), {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {600, 140});
    auto& toggleObject = UIImage("BGM_Toggle", &music.transform(), {0.15f, 0.5f}, {0, 0}, {60, 60}, Color::white());
    auto* toggle = toggleObject.AddComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(true);
    Slider& volume = UISlider("BGM_Volume", &music.transform(), {0.6f, 0.5f}, {0, 0}, {360, 40}, 0, 10, 10);
    volume.wholeNumbers(true);
    Text& volumeText = UILabel("BGM_VolumeText", &music.transform(), {0.6f, 0.1f}, {0, 0}, {360, 40}, "", 28);
    auto* setting = music.AddComponent<game::Quorl_MusicSetting>();
    setting->_BGMController = Ref<Toggle>(toggle);
    setting->_volumeSlider = Ref<Slider>(volume);
    setting->_volumeValue = Ref<Text>(volumeText);

    // The service buttons: each asks the host whether its page exists and opens it on a press.
    auto& mail = UIButton("EmailButton", &home.transform(), {0, 1}, {200, -40}, {360, 60}, "");
    mail.gameObject().AddComponent<game::EmailManager>()->Reset();
    auto& more = UIButton("MoreGamesButton", &home.transform(), {1, 0}, {-200, 120}, {300, 70}, "");
    more.gameObject().AddComponent<game::MoreGameManager>()->Reset();
    auto& policy = UIButton("PolicyButton", &home.transform(), {1, 0}, {-200, 40}, {300, 70}, "");
    policy.gameObject().AddComponent<game::PolicyManager>()->Reset();

    auto& loading = UIImage("LoadingPanel", t, {0.5f, 0.5f}, {0, 0}, {1280, 720}, Color(0.02f, 0.02f, 0.03f, 1));
    UILabel("Text", &loading.transform(), {0.5f, 0.6f}, {0, 0}, {800, 80}, "加载中……", 48);
    Slider& progress = UISlider("LoadingSlider", &loading.transform(), {0.5f, 0.4f}, {0, 0}, {900, 40}, 0, 1, 0);

    auto& info = UIImage("PausePanel", t, {0.5f, 0.5f}, {0, 0}, {800, 500}, kPanel);
    Text& infoText = UILabel("InfoText", &info.transform(), {0.5f, 0.65f}, {0, 0}, {700, 200}, "", 48);
    Button& close = UIButton("InfoClose", &info.transform(), {0.5f, 0.2f}, {0, 0}, {260, 90}, "关闭");
    close.onClick.Add(*canvas, "closeallPanel");

    canvas->HomePanel = Ref<SceneObject>(home);
    canvas->LoadingPanel = Ref<SceneObject>(loading);
    canvas->PausePanel = Ref<SceneObject>(info);
    canvas->StartButton = Ref<Button>(start);
    canvas->LoadingSlider = Ref<Slider>(progress);
    canvas->_infoText = Ref<Text>(infoText);
}

/// The overlay with the tip and pause panels; the notice repeats every TipDelay seconds of play.
/// The timed tip with its counted-down confirm button lives on the same canvas.
void BuildPausePanels() {
    auto& root = CreateUIObject("Quorl_PausePanelManager");
    root.AddComponent<Canvas>();
    root.AddComponent<CanvasScaler>();
    auto* panels = root.AddComponent<game::Quorl_PausePanelManager>();
    panels->宣传图 = {"promo_crawlspace_night", "promo_crawlspace_hall"};
    panels->定时提示 = true;
    panels->TipDelay = 40;
    panels->Reset();  // builds the tip and pause panels

    auto& tip = UIElement("TipTimer", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& tipPanel = UIImage("TimedTip", &tip.transform(), {0.5f, 0.5f}, {0, 0}, {700, 400}, kPanel);
    UILabel("Text", &tipPanel.transform(), {0.5f, 0.65f}, {0, 0}, {640, 160}, "适度游戏益脑，沉迷游戏伤身。", 40);
    Button& confirm = UIButton("Confirm", &tipPanel.transform(), {0.5f, 0.2f}, {0, 0}, {260, 90}, "确认");
    tip.AddComponent<game::TipTimer>()->Confirm_btn = Ref<Button>(confirm);
}

void BuildServices() {
    Assets& a = TheAssets();
    auto& ads = SceneObject::Create("QuorlADManager");
    ads.AddComponent<game::QuorlADManager>()->Reset();
    ads.AddComponent<game::PersistentObject>();
    auto& reward = SceneObject::Create("Quorl_RewardManager");
    reward.AddComponent<game::QuorlRewardManager>()->Reset();
    auto& registry = SceneObject::Create("ShowADManager");
    registry.AddComponent<game::ShowADManager>()->Reset();

    auto& bgm = SceneObject::Create("BGM");
    auto* music = bgm.AddComponent<game::Quorl_BgmManager>();
    music->Reset();
    music->_backGroundMusic = a.sounds.menuMusic;
    if (AudioSource* source = music->_aud.Get()) source->volume(0.5f);

    // Diagnostics: the audio output's buffer, logged once, from an object that stays for the run.
    auto& audio = SceneObject::Create("AudioDiagnostics", &bgm.transform());
    audio.AddComponent<game::AudioBufferSizeHandler>();
    audio.AddComponent<game::DontDestroy>();

    auto& filter = SceneObject::Create("BadWordTest");
    filter.AddComponent<game::BadWordTest>()->Reset();
}

}  // namespace

void BuildFrameworkCanvas(Scene) {
    ScreenCamera();
    BuildServices();
    BuildCanvas();
    BuildPausePanels();
}

}  // namespace content
