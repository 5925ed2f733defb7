/*
 * Handles the choices on the pause menu's main panel. Resuming is passed to the menu itself, while
 * settings and quit share SwitchTo, which swaps this panel for another. Missing builds the log
 * text for each reference that is not set.
 */
#include "game/flow/PauseMenuOptionsBehavior.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"

namespace game {

ENGINE_MESSAGES(PauseMenuOptionsBehavior) {
    // Start wires no button to OpenSettings; it can be reached by the name registered here.
    m.Op("ResumePlaying", &PauseMenuOptionsBehavior::ResumePlaying)
        .Op("OpenSettings", &PauseMenuOptionsBehavior::OpenSettings)
        .Op("QuitPlaying", &PauseMenuOptionsBehavior::QuitPlaying);
}

void PauseMenuOptionsBehavior::Missing(const char* field, const char* consequence) const {
    engine::Log::Error("PauseMenuOptionsBehavior on '" + name() + "': " + field + " is not set; " + consequence);
}

void PauseMenuOptionsBehavior::Start() {
    if (engine::Button* resume = Resume.Get()) resume->onClick.Add(this, &PauseMenuOptionsBehavior::ResumePlaying);
    else Missing("Resume", "there is no resume button");
    if (engine::Button* quit = Quit.Get()) quit->onClick.Add(this, &PauseMenuOptionsBehavior::QuitPlaying);
    else Missing("Quit", "there is no quit button");
}

void PauseMenuOptionsBehavior::ResumePlaying() {
    // Going through ToggleOpen restarts game time and tells the OnToggle listeners; closing the
    // panel alone would leave the game frozen.
    if (PauseMenuBehavior* m = menu.Get()) m->ToggleOpen(false);
    else Missing("menu", "the game cannot resume from here");
}

void PauseMenuOptionsBehavior::OpenSettings() { SwitchTo(settingsTab.Get(), "settingsTab"); }

void PauseMenuOptionsBehavior::QuitPlaying() { SwitchTo(quitTab.Get(), "quitTab"); }

void PauseMenuOptionsBehavior::SwitchTo(TabBehavior* open, const char* field) {
    if (open) open->Open();
    else Missing(field, "no panel opens");
    // Close also closes the panels in menuTab's childTabs, so the panel just opened must not be
    // listed there, or it would be hidden again at once.
    if (TabBehavior* main = menuTab.Get()) main->Close();
    else Missing("menuTab", "the main panel stays");
}

ENGINE_FIELDS(PauseMenuOptionsBehavior) {
    f.Field("menu", &T::menu);
    f.Field("menuTab", &T::menuTab);
    f.Field("settingsTab", &T::settingsTab);
    f.Field("quitTab", &T::quitTab);
    f.Field("Resume", &T::Resume);
    f.Field("Quit", &T::Quit);
}

}  // namespace game
