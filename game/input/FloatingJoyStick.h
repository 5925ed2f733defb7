#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/input/JoyStickButton.h"
#include "game/input/TouchManager.h"

namespace game {

/// A floating on-screen joystick driven by the touch router: its base jumps to
/// where the finger lands, its knob follows the finger up to maxDis, and it
/// publishes a unit direction and three events. Each Self (MyJoyStick,
/// MyJoyStick2) has its own published state, so two kinds of stick can
/// exist side by side; sticks of one kind share it.
///
/// Layout: the stick's object is the touch area (it needs a ray-cast target),
/// its first child is the base, the base's first child is the knob.
template <typename Self>
class FloatingJoyStick : public JoyStickButton {
public:
    engine::Ref<TouchManager> touchManager;   ///< The router, found or made before the first frame.
    engine::Ref<engine::Transform> rockerBg;  ///< The base: the first child of the stick's object.
    engine::Ref<engine::Transform> rocker;    ///< The knob: the first child of the base.
    engine::Vector3 defaultVec{0};  ///< The base's rest position (world, screen pixels), taken before the first frame.
    engine::Vector2 beginPos{0};    ///< Where the finger landed, screen pixels.
    float maxDis = 100;             ///< Largest knob distance from the base's centre, pixels. [>= 0]

    /// The published direction: unit length while the finger is away from where it landed, zero otherwise.
    inline static engine::StaticValue<engine::Vector2> vector{engine::Vector2(0)};
    /// The sticks react to fingers; set on start, cleared by the pause menu.
    inline static engine::StaticValue<bool> isEnable{false};
    /// Raised when a finger lands on a stick.
    inline static engine::StaticObject<engine::Event<>> OnJoystickMoveStart{};
    /// Raised every frame while the direction is not zero.
    inline static engine::StaticObject<engine::Event<>> OnJoystickMove{};
    /// Raised when the finger is lifted.
    inline static engine::StaticObject<engine::Event<>> OnJoystickMoveEnd{};

    static engine::Vector2 GetMoveVec() { return vector.get(); }

    void Start() override;
    void Update() override;
    void OnTouchBegan(engine::Vector2 position) override;
    void OnTouchMove(engine::Vector2 position) override;
    void OnTouchEnd(engine::Vector2 position) override;
};

}  // namespace game
