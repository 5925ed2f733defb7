/*
 * Wires two buttons found by name and funnels each open or close through ToggleOpen, which applies
 * the change in a fixed order. The paused flag comes first and the OnToggle event last, so a
 * listener finds the flag, the time scale, the joystick switch and the panel already updated. The
 * time scale and the joystick switch are shared state, and a toggle overwrites whatever values
 * they had.
 */
#include "game/flow/PauseMenuBehavior.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/CreateMonoGO.h"
#include "game/input/MyJoyStick.h"
#include "game/services/ADSS.h"

namespace game {

ENGINE_MESSAGES(PauseMenuBehavior) { m.Op("ToggleOpen", &PauseMenuBehavior::ToggleOpen); }

void PauseMenuBehavior::Awake() { CreateMonoGO::Create<ADSS>(); }

void PauseMenuBehavior::Start() {
    // This is a full close, not just a flag reset: it also requests the continue placement when
    // ADSS has an instance, and raises OnToggle(false) to listeners already subscribed. One that
    // subscribes later has to read IsPaused itself.
    ToggleOpen(false);

    engine::Transform& top = transform().root();
    if (auto* pause = CreateMonoGO::FindChild<engine::Button>(&top, "Button_Pause"))
        pause->onClick.Add(this, &PauseMenuBehavior::OnPauseButton);
    else
        engine::Log::Error("PauseMenuBehavior on '" + name() + "': no button named \"Button_Pause\" under '" +
                           top.gameObject().name() + "'; the menu cannot be opened by its button");

    if (auto* settings = CreateMonoGO::FindChild<engine::Button>(&transform(), "Settings"))
        settings->onClick.Add(this, &PauseMenuBehavior::OnSettingsButton);
    else
        engine::Log::Error("PauseMenuBehavior on '" + name() +
                           "': no button named \"Settings\" under it; the settings placement is never requested");
}

void PauseMenuBehavior::OnPauseButton() {
    // Disabled while an item is inspected: the menu must not open then.
    if (!enabled()) return;
    ToggleOpen(!IsPaused_);
}

void PauseMenuBehavior::OnSettingsButton() {
    if (ADSS* ads = ADSS::Instance()) ads->ShowAD_Settings();
}

// An unchanged state is not filtered out: opening a menu that is already open requests the
// placement and raises OnToggle again.
void PauseMenuBehavior::ToggleOpen(bool isPaused) {
    IsPaused_ = isPaused;
    if (engine::Image* image = background.Get()) image->enabled(isPaused);
    else
        engine::Log::Error("PauseMenuBehavior on '" + name() +
                           "': background is not set; nothing is shown behind the menu");

    ADSS* ads = ADSS::Instance();
    if (isPaused) {
        if (ads) ads->ShowAD_Pause();
        MyJoyStick::isEnable = false;
        engine::Time::timeScale(0);
    } else {
        if (ads) ads->ShowAD_Continue();
        MyJoyStick::isEnable = true;
        engine::Time::timeScale(1);
    }
    if (TabBehavior* tab = optionsTab.Get()) isPaused ? tab->Open() : tab->Close();
    else
        engine::Log::Error("PauseMenuBehavior on '" + name() + "': optionsTab is not set; no panel is " +
                           (isPaused ? "opened" : "closed"));

    OnToggle.Invoke(isPaused);
}

ENGINE_FIELDS(PauseMenuBehavior) {
    f.Field("background", &T::background);
    f.Field("optionsTab", &T::optionsTab);
    f.Field("OnToggle", &T::OnToggle);
}

}  // namespace game
