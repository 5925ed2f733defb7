#include "app/DesktopControls.h"

#include <algorithm>
#include <cmath>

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
constexpr float kControllerDeadZone = 0.2f;
constexpr float kControllerLookSpeed = 900;  // pixels a second at full tilt of the right stick
constexpr float kRecentreFraction = 0.3f;    // of the screen's height, before the look touch is put back

std::optional<KeyCode> ToKeyCode(SDL_Keycode key) {
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<KeyCode>(key);
    switch (key) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return std::nullopt;
    }
}

/// The stick direction a movement key pushes, zero for other keys.
Vector2 MoveOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_w:
        case SDLK_UP: return {0, 1};
        case SDLK_s:
        case SDLK_DOWN: return {0, -1};
        case SDLK_a:
        case SDLK_LEFT: return {-1, 0};
        case SDLK_d:
        case SDLK_RIGHT: return {1, 0};
        default: return {0, 0};
    }
}

std::optional<Vector2> CentreOf(engine::SceneObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    const engine::Rect r = engine::RectTransform::Of(*object).screenRect();
    return Vector2(r.x + r.width / 2, r.y + r.height / 2);
}

float Axis(SDL_GameController* c, SDL_GameControllerAxis axis) {
    const float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
    return std::fabs(v) < kControllerDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

DesktopControls::~DesktopControls() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

const char* DesktopControls::MappingText() {
    return "  W A S D, arrow keys    walk (push the movement stick)\n"
           "  mouse drag, right half look around (drag the look pad)\n"
           "  right click            mouse look without a button held; Esc lets the mouse go\n"
           "  F                      flashlight on and off\n"
           "  E                      use what you look at\n"
           "  Space                  pull yourself along while crawling (hold)\n"
           "  Esc                    pause menu\n"
           "  left click             the on-screen buttons and menus\n"
           "  touch screen           the on-screen controls, as on a phone\n"
           "  game controller        left stick walks, right stick looks, A uses, X flashlight,\n"
           "                         B pulls, Start pauses\n"
           "  F11                    fullscreen\n";
}

void DesktopControls::Resize(glm::ivec2 windowSize, glm::ivec2 screenSize) {
    windowSize_ = glm::max(windowSize, glm::ivec2(1));
    screenSize_ = glm::max(screenSize, glm::ivec2(1));
}

Vector2 DesktopControls::ToScreen(float x, float y) const {
    // SDL counts from the top left, the game from the bottom left.
    const float sx = x * static_cast<float>(screenSize_.x) / static_cast<float>(windowSize_.x);
    const float sy = y * static_cast<float>(screenSize_.y) / static_cast<float>(windowSize_.y);
    return {sx, static_cast<float>(screenSize_.y) - sy};
}

void DesktopControls::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: Key(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0); break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the touch itself is handled
            if (relativeLook_) {
                const float scale = static_cast<float>(screenSize_.x) / static_cast<float>(windowSize_.x);
                pendingLook_ += Vector2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)) * scale;
            } else {
                input_.MouseMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || relativeLook_) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            input_.MouseMove(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            input_.MouseButton(button, down);
            if (button == 1 && !down) SetRelativeLook(true);
            break;
        }
        case SDL_MOUSEWHEEL: input_.Scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vector2 p = ToScreen(e.tfinger.x * static_cast<float>(windowSize_.x),
                                       e.tfinger.y * static_cast<float>(windowSize_.y));
            const int finger = ScreenFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (finger < 0) break;
            if (e.type == SDL_FINGERDOWN) input_.TouchDown(finger, p);
            else if (e.type == SDL_FINGERMOTION) input_.TouchMove(finger, p);
            else {
                input_.TouchUp(finger);
                screenFingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(controllers_, [&](SDL_GameController* c) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
                SDL_GameControllerClose(c);
                return true;
            });
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: Button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN); break;
        default: break;
    }
}

int DesktopControls::ScreenFinger(SDL_FingerID id, bool allocate) {
    if (auto it = screenFingers_.find(id); it != screenFingers_.end()) return it->second;
    if (!allocate) return -1;
    // As a phone numbers its fingers: the smallest id no finger on the glass holds.
    int free = 0;
    for (bool taken = true; taken; ++free) {
        taken = false;
        for (const auto& [sdl, finger] : screenFingers_) taken = taken || finger == free;
        if (!taken) break;
    }
    screenFingers_[id] = free;
    return free;
}

void DesktopControls::Key(SDL_Keycode key, bool down, bool repeat) {
    if (repeat) return;
    if (auto code = ToKeyCode(key)) input_.Key(*code, down);
    if (MoveOf(key) != Vector2(0)) {
        std::erase(held_, key);
        if (down) held_.push_back(key);
    }
    if (key == SDLK_SPACE && down != pullDown_) {
        pullDown_ = down;
        if (down) Tap("Button_Space", kPullFinger);  // held: lifted on the key's release below
        else input_.TouchUp(kPullFinger);
        return;
    }
    if (!down) return;
    if (key == SDLK_ESCAPE) Pause();
    if (key == SDLK_F11 && window_.toggleFullscreen) window_.toggleFullscreen();
}

void DesktopControls::Button(Uint8 button, bool down) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: input_.Key(KeyCode::E, down); break;
        case SDL_CONTROLLER_BUTTON_X: input_.Key(KeyCode::F, down); break;
        case SDL_CONTROLLER_BUTTON_B:
            if (down == pullDown_) break;
            pullDown_ = down;
            if (down) Tap("Button_Space", kPullFinger);
            else input_.TouchUp(kPullFinger);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            if (down) Pause();
            break;
        default: break;
    }
}

void DesktopControls::Tap(const char* objectName, int finger) {
    const auto centre = CentreOf(engine::FindSceneObject(objectName));
    if (!centre) return;
    input_.TouchDown(finger, *centre);
    // A pull is held until its key goes up; every other tap lets go at once (the frame still sees the press).
    if (finger != kPullFinger) input_.TouchUp(finger);
}

void DesktopControls::Pause() {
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

void DesktopControls::SetRelativeLook(bool on) {
    if (on == relativeLook_) return;
    relativeLook_ = on;
    if (window_.relativeMouse) window_.relativeMouse(on);
}

void DesktopControls::Look(const Vector2& delta) {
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

void DesktopControls::LiftLook() {
    if (!look_.down) return;
    input_.TouchUp(kLookFingers[look_.slot]);
    look_.down = false;
}

void DesktopControls::Update(float deltaSeconds) {
    Vector2 move(0);
    for (SDL_Keycode key : held_) move += MoveOf(key);
    Vector2 controllerLook(0);
    for (SDL_GameController* c : controllers_) {
        move += Vector2(Axis(c, SDL_CONTROLLER_AXIS_LEFTX), -Axis(c, SDL_CONTROLLER_AXIS_LEFTY));
        controllerLook += Vector2(Axis(c, SDL_CONTROLLER_AXIS_RIGHTX), -Axis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    }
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

    const Vector2 look = pendingLook_ + controllerLook * kControllerLookSpeed * deltaSeconds;
    pendingLook_ = Vector2(0);
    if (relativeLook_ || controllerLook != Vector2(0)) Look(look);
    else LiftLook();
}

void DesktopControls::ReleaseAll() {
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
