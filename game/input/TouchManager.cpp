/*
 * Routes each finger's touches to the controls it landed on. Update sends a touch-down through
 * Bind and then Forward, and a lift or cancel through Forward and then Release, with dicJoyStick
 * holding the bindings in between. A control's active flag goes up in Bind and down in Release,
 * which keeps a second finger from taking a control that is still held.
 */
#include "game/input/TouchManager.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace game {

void TouchManager::Start() { dicJoyStick.clear(); }

void TouchManager::Update() {
    // The latched list stays put for the whole frame, whatever the handlers do.
    for (const engine::Touch& touch : engine::Input::touches()) {
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                // Bind comes first because Forward looks the finger up in the map; that way the
                // controls just taken get the Began call too.
                Bind(touch.fingerId, touch.position);
                Forward(touch.fingerId, Phase::Began, touch.position);
                break;
            case engine::TouchPhase::Moved: Forward(touch.fingerId, Phase::Move, touch.position); break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:  // the system took the finger: it will never lift
                // The end goes out before Release erases the list Forward needs, so a control
                // still reads active when its OnTouchEnd starts.
                Forward(touch.fingerId, Phase::End, touch.position);
                Release(touch.fingerId);
                break;
            case engine::TouchPhase::Stationary: break;
        }
    }
}

void TouchManager::Bind(std::int32_t fingerId, engine::Vector2 position) {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return;
    for (const engine::RaycastResult& hit : events->RaycastAll(position)) {
        engine::SceneObject* obj = hit.gameObject.Get();
        if (!obj) continue;
        JoyStickButton* control = obj->GetComponent<JoyStickButton>();
        // A held control is passed over before its swallowTouch is read, so a second finger on it
        // can still bind a control below.
        if (!control || control->IsDestroyPending() || control->active) continue;
        control->active = true;
        // The finger's list is created by its first hit; a finger that lands on no control has no
        // entry, and Forward and Release return early for it.
        dicJoyStick[fingerId].emplace_back(*control);
        if (control->swallowTouch) break;
    }
}

void TouchManager::Release(std::int32_t fingerId) {
    auto it = dicJoyStick.find(fingerId);
    if (it == dicJoyStick.end()) return;
    for (auto& ref : it->second)
        if (JoyStickButton* control = ref.Get()) control->active = false;
    dicJoyStick.erase(it);
}

void TouchManager::Forward(std::int32_t fingerId, Phase phase, engine::Vector2 position) {
    auto it = dicJoyStick.find(fingerId);
    if (it == dicJoyStick.end()) return;
    const std::vector<engine::Ref<JoyStickButton>> controls = it->second;  // a handler may release fingers
    for (const auto& ref : controls) {
        // Resolved anew for each entry, since a handler called earlier in this loop may have
        // destroyed the control.
        JoyStickButton* control = ref.Get();
        if (!control) continue;
        switch (phase) {
            case Phase::Began:
                engine::Guarded(control, "OnTouchBegan", [&] { control->OnTouchBegan(position); });
                break;
            case Phase::Move: engine::Guarded(control, "OnTouchMove", [&] { control->OnTouchMove(position); }); break;
            case Phase::End: engine::Guarded(control, "OnTouchEnd", [&] { control->OnTouchEnd(position); }); break;
        }
    }
}

ENGINE_FIELDS(TouchManager) {}

}  // namespace game
