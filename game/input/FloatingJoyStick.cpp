/*
 * Turns the began, move and end calls for a finger into a shared direction, a moving base and
 * knob, and events. Touch calls set the direction, and Update repeats the move event each frame,
 * so a finger held still away from its landing point keeps steering. While isEnable is false,
 * touch calls are ignored.
 */
#include "game/input/FloatingJoyStick.h"

#include <string>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/input/MyJoyStick.h"
#include "game/input/MyJoyStick2.h"

namespace game {

template <typename Self>
void FloatingJoyStick<Self>::Start() {
    TouchManager* manager = engine::FindObjectOfType<TouchManager>();
    if (!manager) manager = engine::SceneObject::Create("TouchManager").AddComponent<TouchManager>();
    touchManager = manager;
    isEnable = true;

    engine::Transform& own = transform();
    rockerBg = own.childCount() > 0 ? own.GetChild(0) : nullptr;
    rocker = rockerBg && rockerBg->childCount() > 0 ? rockerBg->GetChild(0) : nullptr;
    if (!rockerBg || !rocker)
        engine::Log::Error(std::string(TypeName()) + " on '" + name() + "': no " +
                           (rockerBg ? "first child under the base for the knob" : "first child for the base") +
                           "; the stick publishes its direction but shows nothing");
    // Must be read before a touch moves the base, because OnTouchEnd puts the base back here.
    defaultVec = rockerBg ? rockerBg->position() : engine::Vector3(0);
    vector = engine::Vector2(0);
}

template <typename Self>
void FloatingJoyStick<Self>::Update() {
    if (!isEnable) {
        // OnTouchEnd returns early while disabled, so the direction is cleared here; otherwise the
        // last one would stay published.
        vector = engine::Vector2(0);
        return;
    }
    if (vector.get() != engine::Vector2(0)) OnJoystickMove->Invoke();
}

template <typename Self>
void FloatingJoyStick<Self>::OnTouchBegan(engine::Vector2 position) {
    if (!isEnable) return;
    beginPos = position;
    if (engine::Transform* base = rockerBg.Get()) base->position(engine::Vector3(position.x, position.y, 0));
    OnJoystickMoveStart->Invoke();
}

template <typename Self>
void FloatingJoyStick<Self>::OnTouchMove(engine::Vector2 position) {
    if (!isEnable) return;
    const engine::Vector2 offset = position - beginPos;
    const float distance = glm::length(offset);
    // The test avoids dividing zero by zero when the finger is exactly where it landed.
    vector = distance > 0 ? offset / distance : engine::Vector2(0);
    // With maxDis 100, an offset of (300, 400) has length 500 and direction (0.6, 0.8), so the
    // knob sits at (60, 80).
    const engine::Vector2 knob = vector.get() * engine::Clamp(distance, 0.0f, maxDis);
    if (engine::Transform* k = rocker.Get()) k->localPosition(engine::Vector3(knob.x, knob.y, 0));
}

template <typename Self>
void FloatingJoyStick<Self>::OnTouchEnd(engine::Vector2) {
    if (!isEnable) return;
    vector = engine::Vector2(0);
    if (engine::Transform* base = rockerBg.Get()) base->position(defaultVec);
    beginPos = engine::Vector2(0);
    if (engine::Transform* k = rocker.Get()) k->localPosition(engine::Vector3(0));
    OnJoystickMoveEnd->Invoke();
}

// The template's bodies are in this source file, so each kind of stick needs its own line here to
// link.
template class FloatingJoyStick<MyJoyStick>;
template class FloatingJoyStick<MyJoyStick2>;

}  // namespace game
