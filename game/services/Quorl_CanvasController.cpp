/*
 * Runs the start canvas from home panel to running game. Start claims the single instance,
 * subscribes to the two shared events, closes the panels and shows the home panel. StartGame swaps
 * in the loading panel and starts LoadGame, which drives the slider frame by frame, holds the
 * panel for the minimum time and then raises the pause event, whose handler asks for ads and shows
 * the text. Panel changes go through Show, which logs a missing reference instead of failing.
 */
#include "game/services/Quorl_CanvasController.h"

#include "engine/core/Fields.h"
#include "engine/ui/Canvas.h"
#include "game/services/QuorlADManager.h"

namespace game {

engine::StaticValue<engine::Ref<Quorl_CanvasController>> Quorl_CanvasController::instance_{
    engine::Ref<Quorl_CanvasController>()};
engine::StaticObject<Quorl_Event> Quorl_CanvasController::closeAll_;
engine::StaticObject<PauseEvent> Quorl_CanvasController::showPause_;

ENGINE_MESSAGES(Quorl_CanvasController) {
    m.Op("StartGame", &Quorl_CanvasController::StartGame)
        .Op("closeallPanel", &Quorl_CanvasController::closeallPanel)
        .Op("ShowPauseInfo", &Quorl_CanvasController::ShowPauseInfo);
}

Quorl_CanvasController* Quorl_CanvasController::instance() { return instance_.get().Get(); }

void Quorl_CanvasController::Start() {
    if (Quorl_CanvasController* first = instance(); first && first != this) {
        // A copy (the first scene loaded again) must not close or fill the first canvas's panels.
        if (&first->gameObject() == &gameObject()) engine::Destroy(this);
        else engine::Destroy(&gameObject());
        return;
    }
    // Subscribed only after the copy check, so a copy never hears these events and has nothing to
    // undo.
    ALL_Quorl_Panel_Close().Add(this, &Quorl_CanvasController::closeallPanel);
    ShowPausePanel().Add(this, &Quorl_CanvasController::ShowPauseInfo);
    instance_ = engine::Ref<Quorl_CanvasController>(*this);
    // LoadGame replaces the scene with a Single load; the object must outlive it for the routine
    // to finish.
    engine::DontDestroyOnLoad(gameObject());

    if (engine::Slider* slider = LoadingSlider.Get()) slider->interactable(false);
    ALL_Quorl_Panel_Close().Invoke();
    if (engine::Button* button = StartButton.Get()) button->onClick.Add(*this, [this] { StartGame(); });
    else
        engine::Log::Error("Quorl_CanvasController on '" + name() +
                           "': StartButton is not set; the game cannot be started from this canvas");
    // Comes after the close event above, which hides this canvas's home panel too.
    Show(HomePanel, "HomePanel", true);
}

void Quorl_CanvasController::Reset() {
    gameObject().name("Quorl_Canvas");
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    if (!canvas) canvas = gameObject().AddComponent<engine::Canvas>();
    canvas->sortingOrder(32767);
}

void Quorl_CanvasController::StartGame() {
    if (loading_) return;  // a second press while the game loads would load it twice
    ALL_Quorl_Panel_Close().Invoke();
    Show(LoadingPanel, "LoadingPanel", true);
    StartRoutine(LoadGame());
}

engine::Routine Quorl_CanvasController::LoadGame() {
    float elapsed = 0;
    async = engine::SceneManager::LoadSceneAsync(1, engine::LoadSceneMode::Single);
    if (!async || async->failed()) {
        engine::Log::Error("Quorl_CanvasController on '" + name() +
                           "': the game's first scene (build index 1) cannot be loaded");
        // loading_ is still false here, so StartGame can be run again after a failed load.
        co_return;
    }
    loading_ = true;
    while (!async->isDone()) {
        const float progress = async->progress();
        // From 0.9 upward the bar reads full: 0.45 shows as 0.45, 0.92 as 1.
        progressValue = progress >= 0.9f ? 1.0f : progress;
        if (engine::Slider* slider = LoadingSlider.Get()) slider->value(progressValue);
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    if (elapsed < MINI_LOADING_TIME) {
        // The new scene stands still behind the loading panel for the rest of the minimum time.
        engine::Time::timeScale(0);
        // Real seconds, since the time scale was just set to 0. A load of 1.5 s against a minimum
        // of 2 waits another 0.5.
        co_await engine::WaitRealSeconds(MINI_LOADING_TIME - elapsed);
    }
    loading_ = false;
    // Must precede the pause panel: a Quorl_PausePanelController on it saves the scale it finds on
    // enable and restores it on disable, so a 0 left here would come back later.
    engine::Time::timeScale(1);
    // Closing hides the loading panel; raised after the pause event, it would hide the pause panel
    // as well.
    ALL_Quorl_Panel_Close().Invoke();
    ShowPausePanel().Invoke("进入游戏");
}

void Quorl_CanvasController::closeallPanel() {
    Show(HomePanel, "HomePanel", false);
    Show(LoadingPanel, "LoadingPanel", false);
    Show(PausePanel, "PausePanel", false);
}

void Quorl_CanvasController::ShowPauseInfo(const std::string& str) {
    QuorlADManager::ShowOPPO();
    QuorlADManager::ShowVIVO();
    Show(PausePanel, "PausePanel", true);
    if (engine::Text* text = _infoText.Get()) text->text(str);
    else
        engine::Log::Error("Quorl_CanvasController on '" + name() + "': _infoText is not set; \"" + str +
                           "\" is not shown");
}

void Quorl_CanvasController::Show(engine::Ref<engine::SceneObject>& panel, const char* field, bool visible) {
    if (engine::SceneObject* obj = panel.Get()) {
        obj->SetActive(visible);
        return;
    }
    engine::Log::Error("Quorl_CanvasController on '" + name() + "': " + field + " is not set");
}

ENGINE_FIELDS(Quorl_CanvasController) {
    f.Field("MINI_LOADING_TIME", &T::MINI_LOADING_TIME).Unit("s").Min(0);
    f.Field("HomePanel", &T::HomePanel);
    f.Field("LoadingPanel", &T::LoadingPanel);
    f.Field("PausePanel", &T::PausePanel);
    f.Field("StartButton", &T::StartButton);
    f.Field("LoadingSlider", &T::LoadingSlider);
    f.Field("_infoText", &T::_infoText);
    f.Field("progressValue", &T::progressValue).Range(0, 1);
}

}  // namespace game
