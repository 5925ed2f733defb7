#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/flow/TabBehavior.h"

namespace game {

/// The pause menu. Opening it freezes game time, shows the background, switches
/// the floating joysticks off, opens the top panel and requests the pause
/// placement; closing reverses each step and requests the continue placement.
/// It starts closed, and its start-up close also unfreezes the game.
///
/// A missing background or top panel is a logged error; the rest of a toggle goes on.
class PauseMenuBehavior : public engine::Behaviour {
    ENGINE_TYPE(PauseMenuBehavior)
public:
    /// The menu is open. Only the menu changes it.
    bool IsPaused() const { return IsPaused_; }

    engine::Ref<engine::Image> background;  ///< Shown (enabled) while paused.
    engine::Ref<TabBehavior> optionsTab;    ///< The menu's top panel.
    /// Raised after every open or close, with the new IsPaused.
    engine::Event<bool> OnToggle;

    /// Makes sure the ad placement object exists.
    void Awake() override;
    /// Closes the menu, then wires "Button_Pause" (under the top of this hierarchy)
    /// to toggle it and "Settings" (under this object) to the settings placement.
    void Start() override;

    /// Opens (true) or closes (false) the menu.
    void ToggleOpen(bool isPaused);

private:
    void OnPauseButton();
    void OnSettingsButton();

    bool IsPaused_ = false;
};

}  // namespace game
