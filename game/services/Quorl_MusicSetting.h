#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

/// The framework's music panel: an on/off toggle that switches every background
/// music manager, and a 0-10 volume slider that sets and remembers the volume.
/// Does nothing while no Quorl_BgmManager exists.
class Quorl_MusicSetting : public engine::Behaviour {
    ENGINE_TYPE(Quorl_MusicSetting)
public:
    engine::Ref<engine::Toggle> _BGMController;  ///< Music on / off.
    engine::Ref<engine::Text> _volumeValue;      ///< Shows "音量：" and the volume step; may be empty.
    engine::Ref<engine::Slider> _volumeSlider;   ///< Volume step, 0 to 10.

    void Start() override;

    /// Stores the slider's step under BGM_VOLUME_TYPE, shows it and sets the music's volume to step / 10.
    void BGM_Volume_Setting();

private:
    void OnToggle(bool isOn);
};

}  // namespace game
