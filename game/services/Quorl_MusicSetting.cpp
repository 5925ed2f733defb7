/*
 * Connects the music panel's toggle and slider to the background-music manager. Start loads the
 * stored state into the controls and hooks up their listeners; from there the toggle raises the on
 * or off event, and slider moves run BGM_Volume_Setting, which stores the step and sets the
 * manager's source directly.
 */
#include "game/services/Quorl_MusicSetting.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "game/services/Quorl_BgmManager.h"

namespace game {

ENGINE_MESSAGES(Quorl_MusicSetting) { m.Op("BGM_Volume_Setting", &Quorl_MusicSetting::BGM_Volume_Setting); }

void Quorl_MusicSetting::Start() {
    // Checked once: without a manager at this point the listeners are not hooked up, even if one
    // appears later.
    if (!Quorl_BgmManager::instance()) return;

    // The panel shows the stored state without announcing it: a change listener
    // (the ad-button registry listens to every toggle) must not take it for a press.
    if (engine::Toggle* toggle = _BGMController.Get()) {
        toggle->SetIsOnWithoutNotify(engine::Settings::GetInt(Quorl_BgmManager::BGM_TYPE, 1) == 1);
        toggle->onValueChanged.Add(*this, [this](bool isOn) { OnToggle(isOn); });
    } else {
        engine::Log::Error("Quorl_MusicSetting on '" + gameObject().name() +
                           "': the music toggle _BGMController is not set; music cannot be switched here");
    }
    if (engine::Slider* slider = _volumeSlider.Get()) {
        // The range is set first so the stored step, up to 10, fits when it is assigned.
        slider->maxValue(10);
        slider->SetValueWithoutNotify(
            static_cast<float>(engine::Settings::GetInt(Quorl_BgmManager::BGM_VOLUME_TYPE, 6)));
        slider->onValueChanged.Add(*this, [this](float) { BGM_Volume_Setting(); });
    }
    // The slider was filled without notifying, so the stored volume has to be applied by hand.
    BGM_Volume_Setting();
}

void Quorl_MusicSetting::OnToggle(bool isOn) {
    // The manager may have gone since Start.
    if (!Quorl_BgmManager::instance()) return;
    if (isOn) Quorl_BgmManager::BGM_ON().Invoke();
    else Quorl_BgmManager::BGM_OFF().Invoke();
}

void Quorl_MusicSetting::BGM_Volume_Setting() {
    Quorl_BgmManager* manager = Quorl_BgmManager::instance();
    if (!manager) return;
    engine::Slider* slider = _volumeSlider.Get();
    if (!slider) {
        engine::Log::Error("Quorl_MusicSetting on '" + gameObject().name() +
                           "': the volume slider _volumeSlider is not set; the volume stays as it is");
        return;
    }
    const float value = slider->value();
    // A slider at 7.8 stores and shows step 7, while the source gets 0.78.
    const int step = static_cast<int>(std::trunc(value));
    engine::Settings::SetInt(Quorl_BgmManager::BGM_VOLUME_TYPE, step);
    engine::Settings::Save();
    if (engine::Text* label = _volumeValue.Get()) label->text("音量：" + std::to_string(step));
    if (engine::AudioSource* source = manager->_aud.Get()) source->volume(value / 10.0f);
    else
        engine::Log::Error("Quorl_BgmManager on '" + manager->gameObject().name() +
                           "': no music source _aud to set the volume of");
}

ENGINE_FIELDS(Quorl_MusicSetting) {
    f.Field("_BGMController", &T::_BGMController);
    f.Field("_volumeValue", &T::_volumeValue);
    f.Field("_volumeSlider", &T::_volumeSlider);
}

}  // namespace game
