#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

/// Closes the panels of every subscribed framework canvas (no arguments).
using Quorl_Event = engine::Event<>;
/// Shows the pause info panel with a text.
using PauseEvent = engine::Event<const std::string&>;

/// The canvas of the first scene of the build: a home panel with the start
/// button, a loading panel with a progress bar, and a pause info panel. The
/// start button loads the game's first scene (build index 1) behind a minimum
/// loading time, then shows the pause info panel with its ad requests. The
/// first canvas survives scene loads; a later one removes itself.
class Quorl_CanvasController : public engine::Behaviour {
    ENGINE_TYPE(Quorl_CanvasController)
public:
    /// The first canvas; nullptr before one has started or once it is gone.
    static Quorl_CanvasController* instance();
    /// Raised to close the panels of every subscribed canvas.
    static Quorl_Event& ALL_Quorl_Panel_Close() { return closeAll_.get(); }
    /// Raised to show the pause info panel with the given text.
    static PauseEvent& ShowPausePanel() { return showPause_.get(); }

    float MINI_LOADING_TIME = 2;                    ///< Shortest time the loading panel stays up, seconds. [>= 0]
    std::shared_ptr<engine::AsyncOperation> async;  ///< The running scene load, if any.
    engine::Ref<engine::SceneObject> HomePanel;     ///< Holds the start button.
    engine::Ref<engine::SceneObject> LoadingPanel;  ///< Shown while the game's first scene loads.
    engine::Ref<engine::SceneObject> PausePanel;    ///< The pause info panel.
    engine::Ref<engine::Button> StartButton;        ///< Runs StartGame.
    engine::Ref<engine::Slider> LoadingSlider;      ///< Shows the load's progress; not interactive.
    engine::Ref<engine::Text> _infoText;            ///< Text of the pause info panel.
    float progressValue = 0;                        ///< The progress last shown. [0, 1]

    void Start() override;
    /// Preparation when the component is added in the editor: names the object
    /// "Quorl_Canvas" and draws its canvas over everything.
    void Reset() override;

    /// The start button: closes the panels, shows the loading panel and loads the game's first scene.
    void StartGame();
    /// Hides the home, loading and pause info panels.
    void closeallPanel();
    /// Asks for the OPPO and VIVO ads, shows the pause info panel and puts str in it.
    void ShowPauseInfo(const std::string& str);

private:
    engine::Routine LoadGame();
    void Show(engine::Ref<engine::SceneObject>& panel, const char* field, bool visible);

    bool loading_ = false;

    static engine::StaticValue<engine::Ref<Quorl_CanvasController>> instance_;
    static engine::StaticObject<Quorl_Event> closeAll_;
    static engine::StaticObject<PauseEvent> showPause_;
};

}  // namespace game
