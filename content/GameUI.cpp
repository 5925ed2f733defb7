// The persistent game systems: the level manager, the shared-asset reset and
// the interface root with its controls, prompt, item display, crawl meter,
// tutorial text, pause menu and fader.
#include "content/Assets.h"
#include "engine/core/SceneFile.h"
#include "content/Build.h"
#include "content/Scenes.h"
#include "content/SettingsStore.h"
#include "engine/audio/Audio.h"
#include "game/audio/MusicSource.h"
#include "game/core/GameUIManager.h"
#include "game/core/SOReseter.h"
#include "game/effects/BlinkText.h"
#include "game/effects/FPSDisplay.h"
#include "game/effects/TypedText.h"
#include "game/effects/UISound.h"
#include "game/flow/FloatSlider.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadFader.h"
#include "game/flow/PauseMenuBehavior.h"
#include "game/flow/PauseMenuOptionsBehavior.h"
#include "game/flow/PauseStateHandler.h"
#include "game/flow/QuitButton.h"
#include "game/flow/TabBehavior.h"
#include "game/flow/VolumeSlider.h"
#include "game/input/FixedTouchField.h"
#include "game/input/JoyUI.h"
#include "game/input/Joystick.h"
#include "game/interaction/InteractText.h"
#include "game/interaction/ItemUI.h"
#include "game/player/CrawlMeterHandler.h"
#include "game/player/CrawlTutorialText.h"
#include "game/scripting/DisableOnStart.h"
#include "game/scripting/FunSlider.h"

namespace content {

using namespace engine;

namespace {

const Color kPanel(0.05f, 0.05f, 0.06f, 0.92f);
// Above every screen of the game (the title, death and end screens sort at 1 and 2), below the
// publisher's canvases, which stay on top of everything.
constexpr int kFaderSortingOrder = 100;

/// Makes a label type its texts out, with the typing sound.
game::TypedText& Typed(Text& label, float perCharacter, float shortest, float longest) {
    auto* sound = label.gameObject().AddComponent<game::UISound>();
    sound->sound = TheAssets().typingSound;
    auto* typed = label.gameObject().AddComponent<game::TypedText>();
    typed->text = Ref<Text>(label);
    typed->timeBetweenCharacters = perCharacter;
    typed->minTimeToType = shortest;
    typed->maxTimeToType = longest;
    typed->typingSound = Ref<game::UISound>(sound);
    return *typed;
}

/// Clicks of the menu's buttons sound through one interface sound.
void Clicks(game::UISound& click, std::initializer_list<Button*> buttons) {
    for (Button* b : buttons) b->onClick.Add(click, "Play");
}

SceneObject& BuildManager() {
    auto& managerObject = SceneObject::Create("LevelManager");
    auto* manager = managerObject.AddComponent<game::LevelManager>();
    manager->Levels.assign(kLevels.begin(), kLevels.end());
    manager->mainMenuSceneName = kTitleScene;
    manager->deathScreenSceneName = kDeathScene;
    manager->endScreenSceneName = kEndScene;
    return managerObject;
}

void BuildReset() {
    Assets& a = TheAssets();
    // Every scene that holds a reset component puts these back when it loads: the level counter,
    // the fun meter and the movement values start afresh; the settings are not among them.
    auto& reseter = SceneObject::Create("SOReseter");
    reseter.AddComponent<game::SOReseter>()->resetables = {a.playerState, a.maxSlideSpeed, a.crawlCooldown,
                                                           a.scareMeter,  a.levelCounter,  a.fun,
                                                           a.funBonus,    a.lastNote,      a.music};
}

/// The touch controls: the look pad under everything on the right, the stick, the button panel,
/// the flashlight and pause buttons.
void BuildControls(Transform* root) {
    auto& pad = UIElement("LookPad", root, {0.35f, 0}, {1, 1}, {0, 0}, {0, 0});
    pad.AddComponent<Image>()->color(Color::clear());
    pad.AddComponent<game::FixedTouchField>();

    auto& stickBase = UIImage("Stick", root, {0, 0}, {260, 260}, {320, 320}, Color(1, 1, 1, 0.2f));
    auto& knob = UIImage("Knob", &stickBase.transform(), {0.5f, 0.5f}, {0, 0}, {140, 140}, Color(1, 1, 1, 0.5f));
    knob.AddComponent<game::Joystick>();

    auto& panel = UIElement("ButtonPanel", root, {1, 0}, {1, 0}, {-260, 300}, {420, 520});
    UIButton("Button_Space", &panel.transform(), {0.5f, 0.2f}, {0, 0}, {160, 160}, "PULL", Color(0.8f, 0.8f, 1, 0.6f));
    UIButton("Button_E", &panel.transform(), {0.5f, 0.8f}, {0, 0}, {140, 140}, "E", Color(1, 1, 0.6f, 0.6f));
    panel.AddComponent<game::JoyUI>();
    UIButton("Button_F", root, {1, 1}, {-160, -160}, {140, 140}, "F", Color(1, 0.9f, 0.5f, 0.6f));
}

/// The prompt of what is looked at: a typed description with its typing sound, and the button hint.
void BuildPrompt(Transform* root) {
    auto& prompt = UIElement("Prompt", root, {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {900, 120});
    Text& description = UILabel("Description", &prompt.transform(), {0.5f, 0.6f}, {0, 0}, {900, 60}, "", 40);
    game::TypedText* typed = &Typed(description, 0.03f, 0.3f, 1.2f);
    Text& hint = UILabel("ButtonHint", &prompt.transform(), {0.5f, 0.1f}, {0, 0}, {400, 40}, "[E] use", 30);
    auto* text = prompt.AddComponent<game::InteractText>();
    text->descriptionText = Ref<game::TypedText>(typed);
    text->buttonPromptText = Ref<Text>(hint);
}

/// The crawl meter, its hint that blinks after early releases, the tutorial text and the hint panel.
void BuildCrawlHelp(Transform* root) {
    Assets& a = TheAssets();
    auto& meter = UIElement("CrawlMeter", root, {0.5f, 0.12f}, {0.5f, 0.12f}, {0, 0}, {600, 90});
    Slider& slider = UISlider("Meter", &meter.transform(), {0.5f, 0.7f}, {0, 0}, {600, 30}, 0, 1, 0);
    slider.interactable(false);
    Text& hold = UILabel("HoldText", &meter.transform(), {0.5f, 0.1f}, {0, 0}, {600, 40}, "Hold PULL longer", 30);
    hold.enabled(false);  // seen only while it blinks (an even number of toggles), after early releases
    auto* blink = hold.gameObject().AddComponent<game::BlinkText>();
    blink->blinkText = Ref<Text>(hold);
    blink->blinkNumber = 6;
    blink->blinkTime = 0.2f;
    auto* handler = meter.AddComponent<game::CrawlMeterHandler>();
    handler->slider = Ref<Slider>(slider);
    handler->fill = Ref<Image>(*slider.transform().Find("Fill")->gameObject().GetComponent<Image>());
    handler->holdText = Ref<game::BlinkText>(blink);
    handler->timer = a.crawlCooldown;
    handler->sliderUpdateSpeed = 3;
    handler->curvePeak = 0.5f;
    handler->redBounceDur = 0.1f;
    handler->failsToBlink = 2;
    handler->numBounces = 4;

    Text& tutorial =
        UILabel("CrawlTutorial", root, {0.5f, 0.45f}, {0, 0}, {1000, 60}, "Press PULL to drag yourself", 40);
    tutorial.gameObject().AddComponent<game::CrawlTutorialText>();
    tutorial.gameObject().SetActive(false);  // the tutorial volume shows it while the player is inside
    auto& hintPanel = UIImage("Panel_Hint", root, {0.5f, 0.7f}, {0, 0}, {900, 200}, kPanel);
    UILabel("Text", &hintPanel.transform(), {0.5f, 0.5f}, {0, 0}, {860, 180},
            "Crawling: hold PULL until the meter fills, then let go", 34);
    hintPanel.AddComponent<game::DisableOnStart>()->timeToDisable = 3;
    hintPanel.SetActive(false);
}

/// The crawl tutorial's own space button: the panel's "Button_Space" gives its clicks to the pull relay, so
/// the tutorial listens to this clickable one, laid over it and shown only inside a tutorial volume. As a
/// direct child of the root it is the "Button_Space" the tutorial finds first.
void BuildTutorialButton(Transform* root) {
    Button& overlay =
        UIButton("Button_Space", root, {1, 0}, {-260, 144}, {160, 160}, "PULL", Color(0.8f, 0.8f, 1, 0.6f));
    overlay.gameObject().SetActive(false);
}

/// The inspection display: a panel parked off screen with the item's name, header and typed description.
void BuildItemDisplay(Transform* root, game::PauseMenuBehavior& menu, game::UISound& click) {
    Assets& a = TheAssets();
    auto& display = UIFull("ItemUI", root);
    auto& panel = UIImage("Panel", &display.transform(), {0.75f, 0.5f}, {0, 0}, {700, 640}, kPanel);
    Text& name = UILabel("Name", &panel.transform(), {0.5f, 0.9f}, {0, 0}, {660, 70}, "", 48);
    Text& header = UILabel("Header", &panel.transform(), {0.5f, 0.78f}, {0, 0}, {660, 50}, "", 34);
    Text& description = UILabel("Description", &panel.transform(), {0.5f, 0.45f}, {0, 0}, {640, 300}, "", 30);
    game::TypedText* typed = &Typed(description, 0.02f, 0.5f, 2);
    Button& exit = UIButton("Exit", &panel.transform(), {0.5f, 0.1f}, {0, 0}, {260, 80}, "Close");
    Clicks(click, {&exit});
    auto& spot = UIElement("ItemSpot", &display.transform(), {0.3f, 0.5f}, {0.3f, 0.5f}, {0, 0}, {10, 10});

    auto* ui = display.AddComponent<game::ItemUI>();
    ui->state = a.playerState;
    ui->pauseMenu = Ref<game::PauseMenuBehavior>(menu);
    ui->nameText = Ref<Text>(name);
    ui->headerText = Ref<Text>(header);
    ui->descrptText = Ref<game::TypedText>(typed);
    ui->exitBtn = Ref<Button>(exit);
    ui->textFadeDuration = 0.5f;
    ui->panel = Ref<RectTransform>(RectTransform::Of(panel));
    ui->offscreenDirection = {1, 0};
    ui->itemPosition = Ref<RectTransform>(RectTransform::Of(spot));
    ui->raiseTime = 0.6f;
    ui->moveTime = 0.6f;
}

game::TabBehavior& Tab(const std::string& name, Transform* parent) {
    auto& o = UIFull(name, parent);
    return *o.AddComponent<game::TabBehavior>();
}

/// The pause button and the menu: a main panel (resume, settings, quit), the settings panel with
/// its sliders, and the quit panel. The panels close as a tree from the top one.
game::PauseMenuBehavior& BuildPauseMenu(Transform* root, game::UISound& click) {
    Assets& a = TheAssets();
    Button& pause = UIButton("Button_Pause", root, {0, 1}, {110, -90}, {120, 120}, "II", Color(1, 1, 1, 0.5f));

    auto& menuObject = UIFull("PauseMenu", root);
    auto& background = UIFull("Background", &menuObject.transform());
    auto* backgroundImage = background.AddComponent<Image>();
    backgroundImage->color(Color(0, 0, 0, 0.75f));

    game::TabBehavior& top = Tab("Options", &menuObject.transform());
    game::TabBehavior& main = Tab("Main", &top.transform());
    UILabel("Title", &main.transform(), {0.5f, 0.8f}, {0, 0}, {800, 100}, "Paused", 72);
    Button& resume = UIButton("Resume", &main.transform(), {0.5f, 0.6f}, {0, 0}, {420, 110}, "Resume");
    Button& settings = UIButton("Settings", &main.transform(), {0.5f, 0.45f}, {0, 0}, {420, 110}, "Settings");
    Button& quit = UIButton("Quit", &main.transform(), {0.5f, 0.3f}, {0, 0}, {420, 110}, "Quit");

    game::TabBehavior& settingsTab = Tab("SettingsPanel", &top.transform());
    UILabel("Title", &settingsTab.transform(), {0.5f, 0.85f}, {0, 0}, {800, 100}, "Settings", 64);
    UILabel("SensitivityLabel", &settingsTab.transform(), {0.5f, 0.7f}, {0, 0}, {700, 50}, "Look sensitivity", 34);
    Slider& sensitivity = UISlider("Sensitivity", &settingsTab.transform(), {0.5f, 0.64f}, {0, 0}, {700, 50}, 0.1f, 1,
                                   a.sensitivity->Value());
    UILabel("FovLabel", &settingsTab.transform(), {0.5f, 0.55f}, {0, 0}, {700, 50}, "Field of view", 34);
    Slider& fov =
        UISlider("FieldOfView", &settingsTab.transform(), {0.5f, 0.49f}, {0, 0}, {700, 50}, 0, 1, a.fov->Value());
    UILabel("VolumeLabel", &settingsTab.transform(), {0.5f, 0.4f}, {0, 0}, {700, 50}, "Volume", 34);
    Slider& volume = UISlider("Volume", &settingsTab.transform(), {0.5f, 0.34f}, {0, 0}, {700, 50}, 0, 1, 1);
    Button& back = UIButton("Back", &settingsTab.transform(), {0.5f, 0.18f}, {0, 0}, {420, 110}, "Back");

    auto* sensitivitySlider = sensitivity.gameObject().AddComponent<game::FloatSlider>();
    sensitivitySlider->slider = Ref<Slider>(sensitivity);
    sensitivitySlider->floatObj = a.sensitivity;
    auto* fovSlider = fov.gameObject().AddComponent<game::FloatSlider>();
    fovSlider->slider = Ref<Slider>(fov);
    fovSlider->floatObj = a.fov;
    auto* volumeSlider = volume.gameObject().AddComponent<game::VolumeSlider>();
    volumeSlider->mixer = a.mixer;
    volumeSlider->slider = Ref<Slider>(volume);
    auto* store = settingsTab.gameObject().AddComponent<SettingsStore>();
    store->entries = {{"SETTINGS_SENSITIVITY", a.sensitivity}, {"SETTINGS_FOV", a.fov}};
    store->volumeKey = "SETTINGS_VOLUME";
    store->volume = Ref<Slider>(volume);

    game::TabBehavior& quitTab = Tab("QuitPanel", &top.transform());
    UILabel("Title", &quitTab.transform(), {0.5f, 0.7f}, {0, 0}, {900, 100}, "Leave the game?", 56);
    Button& leave = UIButton("Leave", &quitTab.transform(), {0.5f, 0.5f}, {0, 0}, {420, 110}, "Leave");
    leave.gameObject().AddComponent<game::QuitButton>();
    leave.onClick.Add(*leave.gameObject().GetComponent<game::QuitButton>(), "Quit");
    Button& stay = UIButton("Stay", &quitTab.transform(), {0.5f, 0.35f}, {0, 0}, {420, 110}, "Stay");

    top.childTabs = {Ref<game::TabBehavior>(main), Ref<game::TabBehavior>(settingsTab),
                     Ref<game::TabBehavior>(quitTab)};
    auto* options = main.gameObject().AddComponent<game::PauseMenuOptionsBehavior>();
    auto* menu = menuObject.AddComponent<game::PauseMenuBehavior>();
    menu->background = Ref<Image>(backgroundImage);
    menu->optionsTab = Ref<game::TabBehavior>(top);
    options->menu = Ref<game::PauseMenuBehavior>(menu);
    options->menuTab = Ref<game::TabBehavior>(main);
    options->settingsTab = Ref<game::TabBehavior>(settingsTab);
    options->quitTab = Ref<game::TabBehavior>(quitTab);
    options->Resume = Ref<Button>(resume);
    options->Quit = Ref<Button>(quit);
    // The editor's wiring of the panel switches the menu's own code leaves to the scene.
    settings.onClick.Add(*options, "OpenSettings");
    // Back and Stay return to the main panel.
    for (Button* b : {&back, &stay}) {
        b->onClick.Add(main, "Open");
        b->onClick.Add(settingsTab, "Close");
        b->onClick.Add(quitTab, "Close");
    }
    // The menu opens on its main panel.
    menu->OnToggle.Add(main, "OpenWhen");
    Clicks(click, {&pause, &resume, &settings, &quit, &back, &leave, &stay});

    auto* state = menuObject.AddComponent<game::PauseStateHandler>();
    state->pauseMenu = Ref<game::PauseMenuBehavior>(menu);
    state->state = a.playerState;
    return *menu;
}

SceneObject& BuildInterfaceRoot() {
    Assets& a = TheAssets();
    auto& ui = CreateUIObject("GameUI");
    ui.AddComponent<Canvas>();
    auto* scaler = ui.AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({1920, 1080});
    ui.AddComponent<game::GameUIManager>();
    ui.AddComponent<game::FPSDisplay>();
    Transform* root = &ui.transform();
    auto* click = ui.AddComponent<game::UISound>();
    click->sound = a.uiClickSound;
    // The one music channel plays here: it lives as long as the interface, from the title to the end.
    auto* musicSource = ui.AddComponent<AudioSource>();
    musicSource->loop(true);
    musicSource->spatialBlend(0);
    musicSource->playOnAwake(false);
    auto* music = ui.AddComponent<game::MusicSource>();
    music->handler = a.music;
    music->source = Ref<AudioSource>(musicSource);

    BuildControls(root);
    BuildTutorialButton(root);
    BuildPrompt(root);
    BuildCrawlHelp(root);
    auto& fun = UISlider("FunMeter", root, {0.5f, 1}, {0, -50}, {500, 30}, 0, 1, 0);
    fun.interactable(false);
    auto* funSlider = fun.gameObject().AddComponent<game::FunSlider>();
    funSlider->slider = Ref<Slider>(fun);
    funSlider->funStat = a.fun;
    game::PauseMenuBehavior& menu = BuildPauseMenu(root, *click);
    BuildItemDisplay(root, menu, *click);

    // The fader lies over everything and never swallows a touch: over the rest of the interface, and, on a
    // canvas of its own, over the title, death and end screens, whose canvases sort above the interface's.
    auto& fade = UIFull("Fader", root);
    auto* fadeCanvas = fade.AddComponent<Canvas>();
    fadeCanvas->overrideSorting(true);
    fadeCanvas->sortingOrder(kFaderSortingOrder);
    auto* fadeImage = fade.AddComponent<Image>();
    fadeImage->color(Color::black());
    fadeImage->raycastTarget(false);
    auto* fader = fade.AddComponent<game::LoadFader>();
    fader->loadImage = Ref<Image>(fadeImage);
    fader->fadeDuration = 0.8f;
    fader->fadeOnStart = true;
    return ui;
}

}  // namespace

void BuildGameSystems() {
    // A file builds these once too: the first scene makes them and they travel on.
    if (!game::LevelManager::Instance()) SceneFile::BuildOnce(BuildManager(), "LevelManager");
    BuildReset();  // each scene resets the shared values it starts from
    if (!FindObjectOfType<game::GameUIManager>(true)) SceneFile::BuildOnce(BuildInterfaceRoot(), "GameUIManager");
}

}  // namespace content
