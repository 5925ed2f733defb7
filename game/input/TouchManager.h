#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/input/JoyStickButton.h"

namespace game {

/// Multi-touch router for on-screen controls, apart from the event system's
/// own press handling: a finger touching down binds the controls under it, and
/// from then on only those controls get that finger's movement and lifting.
class TouchManager : public engine::Behaviour {
    ENGINE_TYPE(TouchManager)
public:
    /// The controls bound to each finger id, in binding order. A destroyed control reads empty and is skipped.
    std::map<std::int32_t, std::vector<engine::Ref<JoyStickButton>>> dicJoyStick;

    void Start() override;
    /// Walks the frame's touch list in order: binds on a touch-down, forwards
    /// movement, forwards and releases on a lift or a cancel. Resting touches are ignored.
    void Update() override;

    /// Binds the free controls under a screen point to a finger, topmost first,
    /// stopping after the first one that swallows the touch.
    void Bind(std::int32_t fingerId, engine::Vector2 position);
    /// Frees every control bound to the finger and forgets the finger.
    void Release(std::int32_t fingerId);

private:
    enum class Phase { Began, Move, End };
    void Forward(std::int32_t fingerId, Phase phase, engine::Vector2 position);
};

}  // namespace game
