#pragma once

#include "engine/core/Engine.h"
#include "game/flow/LoadFader.h"

namespace game {

/// The title screen's play button: requests the start placement, fades the
/// title out and starts the first level, once per load of its scene.
class PlayButton : public engine::Behaviour {
    ENGINE_TYPE(PlayButton)
public:
    /// Out of line, so adding the component links its file and with it the operations it offers by name.
    ~PlayButton() override;

    /// The title screen's fader, covered before the first level loads.
    engine::Ref<LoadFader> mainMenuFader;

    /// Whether play was pressed.
    bool loaded() const { return loaded_; }

    /// Click handler: start the game from the first level. Later presses do nothing.
    void Play();

private:
    engine::Routine SmoothLoad();

    bool loaded_ = false;
};

}  // namespace game
