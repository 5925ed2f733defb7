#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Leaves the game through the ad placement component, which owns leaving
/// (the host ends the app; the game never quits by itself).
class QuitButton : public engine::Behaviour {
    ENGINE_TYPE(QuitButton)
public:
    /// Out of line, so adding the component links its file and with it the operations it offers by name.
    ~QuitButton() override;

    /// Click handler: request the exit placement.
    void Quit();
};

}  // namespace game
