#pragma once

#include <functional>

#include "engine/core/Engine.h"

namespace game {

/// Makes every button and toggle of the loaded scenes (active or not, as they
/// stand at its first frame) ask the host for the anywhere ad.
class ShowADOnAnyWhere : public engine::Behaviour {
    ENGINE_TYPE(ShowADOnAnyWhere)
public:
    void Start() override;
    /// Preparation: puts the object at the origin and names it "ShowADOnAnyWhere".
    void Reset() override;
};

/// Gives every button a press listener and every toggle a value-change listener
/// that call send; the listeners live as long as owner does.
void ListenToEveryWidget(engine::Behaviour& owner, void (*send)());

}  // namespace game
