#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/flow/PauseMenuBehavior.h"
#include "game/flow/TabBehavior.h"

namespace game {

/// The pause menu's main panel: resume, open the settings, open the quit panel.
/// A reference the action needs that is not set is a logged error naming it.
class PauseMenuOptionsBehavior : public engine::Behaviour {
    ENGINE_TYPE(PauseMenuOptionsBehavior)
public:
    engine::Ref<PauseMenuBehavior> menu;
    engine::Ref<TabBehavior> menuTab;  ///< This main panel.
    engine::Ref<TabBehavior> settingsTab;
    engine::Ref<TabBehavior> quitTab;
    engine::Ref<engine::Button> Resume;  ///< Wired to ResumePlaying before the first frame.
    engine::Ref<engine::Button> Quit;    ///< Wired to QuitPlaying before the first frame.

    void Start() override;

    /// Closes the menu.
    void ResumePlaying();
    /// Opens the settings panel, then closes the main panel.
    void OpenSettings();
    /// Opens the quit panel, then closes the main panel.
    void QuitPlaying();

private:
    /// Opens `open`, then closes menuTab; logs which is missing.
    void SwitchTo(TabBehavior* open, const char* field);
    void Missing(const char* field, const char* consequence) const;
};

}  // namespace game
