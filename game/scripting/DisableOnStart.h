#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Switches its own object off a set time after its first frame, or at once
/// when the Tab key goes down (a desktop shortcut past intro panels).
class DisableOnStart : public engine::Behaviour {
    ENGINE_TYPE(DisableOnStart)
public:
    float timeToDisable = 0;  ///< Game seconds from the first frame until the object switches off. [>= 0]

    void Start() override;
    void Update() override;

private:
    engine::Routine DisableAfterDelay();
};

}  // namespace game
