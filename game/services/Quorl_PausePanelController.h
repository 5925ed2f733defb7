#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace game {

/// On a framework pause panel: stops game time while the panel is shown,
/// restores the time scale found when it appeared, and keeps the panel's button
/// unusable for its first seconds (real time, so also while time stands still).
class Quorl_PausePanelController : public engine::Behaviour {
    ENGINE_TYPE(Quorl_PausePanelController)
public:
    /// The name a prepared pause panel carries.
    static inline const std::string PanelName = "Quorl_PausePanel";
    /// Seconds of real time the panel's button stays unusable after the panel is shown. [>= 0]
    static constexpr float kButtonDelay = 2;

    float PauseTimeScale = 1;  ///< The time scale found when the panel was shown. [>= 0]

    void OnEnable() override;
    void OnDisable() override;
    /// Preparation: names the object PanelName.
    void Reset() override;

private:
    engine::Routine EnableButtonLater();
};

}  // namespace game
