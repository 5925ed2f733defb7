#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Makes every button and toggle of the loaded scenes (active or not, as they
/// stand at its first frame) ask the host for the play ad.
class ShowADOnPlay : public engine::Behaviour {
    ENGINE_TYPE(ShowADOnPlay)
public:
    void Start() override;
    /// Preparation: puts the object at the origin and names it "ShowADOnPlay".
    void Reset() override;
};

}  // namespace game
