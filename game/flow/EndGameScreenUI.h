#pragma once

#include "engine/core/Engine.h"

namespace game {

/// The end screen: requests the win placement, fades in, and closes
/// closeTime seconds after the fade-in has completed; its button goes back
/// to the title screen.
class EndGameScreenUI : public engine::Behaviour {
    ENGINE_TYPE(EndGameScreenUI)
public:
    /// Wait after the fade-in has completed before closing, seconds of game time. [>= 0]
    float closeTime = 0;

    /// Starts the start-up routine.
    void Start() override;

    /// Click handler: destroy the user-interface root, then load the title screen.
    void EnterGame();

private:
    engine::Routine StartUp();
};

}  // namespace game
