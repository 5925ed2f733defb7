#include "app/ControlMapping.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/PauseMenuBehavior.h"
#include "game/flow/PauseMenuOptionsBehavior.h"
#include "game/input/FixedTouchField.h"
#include "game/input/Joystick.h"

namespace app {

using engine::KeyCode;
using engine::Vector2;

namespace {

// Past the stick's range, so a held key is a full push; the drag also clears the event system's threshold.
constexpr float kStickOvershoot = 30;
constexpr float kPadLookSpeed = 900;       // pixels a second at full tilt of the right stick
constexpr float kRecentreFraction = 0.3f;  // of the screen's height, before the look touch is put back

/// The stick direction a movement key pushes, zero for other keys.
Vector2 MoveOf(KeyCode key) {
    switch (key) {
        case KeyCode::W:
        case KeyCode::UpArrow: return {0, 1};
        case KeyCode::S:
        case KeyCode::DownArrow: return {0, -1};
        case KeyCode::A:
        case KeyCode::LeftArrow: return {-1, 0};
        case KeyCode::D:
        case KeyCode::RightArrow: return {1, 0};
        default: return {0, 0};
    }
}

std::optional<Vector2> CentreOf(engine::SceneObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    const engine::Rect r = engine::RectTransform::Of(*object).screenRect();
    return Vector2(r.x + r.width / 2, r.y + r.height / 2);
}

}  // namespace

void ControlMapping::Resize(glm::ivec2 windowSize, glm::ivec2 screenSize) {
    windowSize_ = glm::max(windowSize, glm::ivec2(1));
    screenSize_ = glm::max(screenSize, glm::ivec2(1));
}

Vector2 ControlMapping::ToScreen(Vector2 window) const {
    // Windows count from the top left, the game from the bottom left.
    const float sx = window.x * static_cast<float>(screenSize_.x) / static_cast<float>(windowSize_.x);
    const float sy = window.y * static_cast<float>(screenSize_.y) / static_cast<float>(windowSize_.y);
    return {sx, static_cast<float>(screenSize_.y) - sy};
}

void ControlMapping::MouseMove(Vector2 windowPosition) {
    if (!relativeLook_) input_.MouseMove(ToScreen(windowPosition));
}

void ControlMapping::MouseMotion(Vector2 windowDelta) {
    if (!relativeLook_) return;
    const float scale = static_cast<float>(screenSize_.x) / static_cast<float>(windowSize_.x);
    pendingLook_ += Vector2(windowDelta.x, -windowDelta.y) * scale;
}

void ControlMapping::MouseButton(int button, bool down, Vector2 windowPosition) {
    if (relativeLook_ || button < 0 || button > 2) return;
    input_.MouseMove(ToScreen(windowPosition));
    input_.MouseButton(button, down);
    if (button == 1 && !down) SetRelativeLook(true);
}

void ControlMapping::Scroll(Vector2 delta) { input_.Scroll(delta); }

void ControlMapping::Finger(std::int64_t id, int phase, Vector2 windowPosition) {
    const int finger = ScreenFinger(id, phase == 0);
    if (finger < 0) return;
    const Vector2 p = ToScreen(windowPosition);
    switch (phase) {
        case 0: input_.TouchDown(finger, p); break;
        case 1: input_.TouchMove(finger, p); break;
        default:
            if (phase == 2) input_.TouchUp(finger);
            else input_.TouchCancel(finger);
            screenFingers_.erase(id);
            break;
    }
}

int ControlMapping::ScreenFinger(std::int64_t id, bool allocate) {
    if (auto it = screenFingers_.find(id); it != screenFingers_.end()) return it->second;
    if (!allocate) return -1;
    // As a phone numbers its fingers: the smallest id no finger on the glass holds.
    int free = 0;
    for (bool taken = true; taken; ++free) {
        taken = false;
        for (const auto& [system, finger] : screenFingers_) taken = taken || finger == free;
        if (!taken) break;
    }
    screenFingers_[id] = free;
    return free;
}

void ControlMapping::Key(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    input_.Key(key, down);
    if (MoveOf(key) != Vector2(0)) {
        std::erase(held_, key);
        if (down) held_.push_back(key);
    }
    if (key == KeyCode::Space) {
        Pull(down);
        return;
    }
    if (down && key == KeyCode::Escape) Pause();
}

void ControlMapping::FullscreenKey() {
    if (window_.toggleFullscreen) window_.toggleFullscreen();
}

void ControlMapping::PadButtonChanged(PadButton button, bool down) {
    switch (button) {
        case PadButton::A: input_.Key(KeyCode::E, down); break;
        case PadButton::X: input_.Key(KeyCode::F, down); break;
        case PadButton::B: Pull(down); break;
        case PadButton::Start:
            if (down) Pause();
            break;
    }
}

void ControlMapping::Pull(bool down) {
    if (down == pullDown_) return;
    pullDown_ = down;
    if (down) Tap("Button_Space", kPullFinger);  // held: lifted when the key or button goes up
    else input_.TouchUp(kPullFinger);
}

void ControlMapping::Tap(const char* objectName, int finger) {
    const auto centre = CentreOf(engine::FindSceneObject(objectName));
    if (!centre) return;
    input_.TouchDown(finger, *centre);
    // A pull is held until its key goes up; every other tap lets go at once (the frame still sees the press).
    if (finger != kPullFinger) input_.TouchUp(finger);
}

void ControlMapping::Pause() {
    if (relativeLook_) SetRelativeLook(false);
    // While the menu is open its own resume button closes it; the pause button may lie under the menu.
    for (auto* options : engine::FindObjectsOfType<game::PauseMenuOptionsBehavior>()) {
        game::PauseMenuBehavior* menu = options->menu.Get();
        engine::Button* resume = options->Resume.Get();
        if (menu && menu->IsPaused() && resume) {
            if (const auto centre = CentreOf(&resume->gameObject())) {
                input_.TouchDown(kPauseFinger, *centre);
                input_.TouchUp(kPauseFinger);
                return;
            }
        }
    }
    Tap("Button_Pause", kPauseFinger);
}

void ControlMapping::SetRelativeLook(bool on) {
    if (on == relativeLook_) return;
    relativeLook_ = on;
    if (window_.relativeMouse) window_.relativeMouse(on);
}

void ControlMapping::Look(const Vector2& delta) {
    if (!look_.down) {
        const auto* pad = engine::FindObjectOfType<game::FixedTouchField>();
        const auto centre = pad ? CentreOf(&pad->gameObject()) : std::nullopt;
        if (!centre) return;
        look_ = {true, look_.slot, *centre, *centre};
        input_.TouchDown(kLookFingers[look_.slot], look_.centre);
        return;  // the press lands first; motion counts from the next frame
    }
    look_.position += delta;
    input_.TouchMove(kLookFingers[look_.slot], look_.position);
    if (glm::length(look_.position - look_.centre) > kRecentreFraction * static_cast<float>(screenSize_.y)) {
        // Lift and press again with the other id, so no frame is left without a look touch.
        input_.TouchUp(kLookFingers[look_.slot]);
        look_.slot ^= 1;
        look_.position = look_.centre;
        input_.TouchDown(kLookFingers[look_.slot], look_.centre);
    }
}

void ControlMapping::LiftLook() {
    if (!look_.down) return;
    input_.TouchUp(kLookFingers[look_.slot]);
    look_.down = false;
}

void ControlMapping::Update(float deltaSeconds, Vector2 padMove, Vector2 padLook) {
    Vector2 move = padMove;
    for (KeyCode key : held_) move += MoveOf(key);
    move = glm::clamp(move, Vector2(-1), Vector2(1));

    if (move != Vector2(0)) {
        if (!stickDown_) {
            const auto* stick = engine::FindObjectOfType<game::Joystick>();
            if (const auto rest = stick ? CentreOf(&stick->gameObject()) : std::nullopt) {
                stickRest_ = *rest;
                reach_ = static_cast<float>(stick->MovementRange) + kStickOvershoot;
                input_.TouchDown(kStickFinger, stickRest_);  // the knob takes the press; it drags from the next frame
                stickDown_ = true;
            }
        } else {
            input_.TouchMove(kStickFinger, stickRest_ + move * reach_);
        }
    } else if (stickDown_) {
        input_.TouchUp(kStickFinger);
        stickDown_ = false;
    }

    const Vector2 look = pendingLook_ + padLook * kPadLookSpeed * deltaSeconds;
    pendingLook_ = Vector2(0);
    if (relativeLook_ || padLook != Vector2(0)) Look(look);
    else LiftLook();
}

void ControlMapping::ReleaseAll() {
    input_.ReleaseAll();
    held_.clear();
    stickDown_ = false;
    look_.down = false;
    pullDown_ = false;
    pendingLook_ = Vector2(0);
    screenFingers_.clear();
    SetRelativeLook(false);
}

}  // namespace app
