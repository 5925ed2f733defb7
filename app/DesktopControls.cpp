/*
 * Translates SDL events into ControlMapping calls and feeds it the controller sticks once a frame.
 * Handle takes events one at a time and passes on keys, mouse, fingers and controller buttons as
 * they happen, while Update polls the sticks and lets the mapping turn held input into drags. Both
 * work on the list of open controllers, which Handle keeps current as devices come and go. Resize
 * has to run before finger events, since their positions are scaled by the stored window size.
 */
#include "app/DesktopControls.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {

using engine::KeyCode;
using engine::Vector2;

namespace {

// Applied to each axis separately. Without it a stick resting slightly off centre would count as
// movement, and the mapping would keep a touch down on the stick or look pad.
constexpr float kControllerDeadZone = 0.2f;

std::optional<KeyCode> ToKeyCode(SDL_Keycode key) {
    // The cast holds only while KeyCode numbers letters and digits as SDL does, by their ASCII
    // codes. Other keys need a case below, and those without one give nullopt.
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

float Axis(SDL_GameController* c, SDL_GameControllerAxis axis) {
    // SDL axes run from -32768 to 32767, so full negative tilt comes out just past -1 and needs
    // the clamp. A reading of 6000 is about 0.18 and becomes 0; 8000 is about 0.24 and is returned
    // as it is, not rescaled from the edge of the dead zone.
    const float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
    return std::fabs(v) < kControllerDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

// Closes the controllers Handle opened and has not yet closed, so this object must go before SDL's
// controller subsystem is shut down.
DesktopControls::~DesktopControls() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

// Returns a string literal, so the caller frees nothing. The text is not derived from the key
// handling and has to be edited along with it.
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
    // A copy is kept here because SDL reports fingers as fractions of the window, which Handle
    // scales back. The mapping gets the raw sizes, as it applies the same minimum itself.
    windowSize_ = glm::max(windowSize, glm::ivec2(1));
    mapping_.Resize(windowSize, screenSize);
}

void DesktopControls::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped because the mapping expects one call per press: a held Esc
            // would otherwise act on the pause menu again and again.
            if (e.key.repeat != 0) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (const auto code = ToKeyCode(e.key.keysym.sym)) mapping_.Key(*code, down);
            else if (e.key.keysym.sym == SDLK_F11 && down) mapping_.FullscreenKey();
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the touch itself is handled
            // While the mouse is captured only the relative motion means anything, so the mode
            // decides which pair of fields is read.
            if (mapping_.relativeLook())
                mapping_.MouseMotion({static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
            else mapping_.MouseMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports a touch as a mouse button; passing that on would press the same
            // spot twice, once as a finger and once as a click.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Anything but left or right becomes 2, so extra side buttons act like the middle one.
            const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            mapping_.MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                                 {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        }
        case SDL_MOUSEWHEEL: mapping_.Scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // At half the width of a 1280-wide window, a finger's x of 0.5 becomes 640. The
            // mapping flips the y axis itself, so y is passed counting from the top.
            const int phase = e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERMOTION ? 1 : 2;
            mapping_.Finger(
                e.tfinger.fingerId, phase,
                {e.tfinger.x * static_cast<float>(windowSize_.x), e.tfinger.y * static_cast<float>(windowSize_.y)});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In this event "which" is a device index, and in the removal event it is an instance
            // id, hence the different lookup there. A controller that fails to open is left out of
            // the list.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Closing inside the predicate works because it runs once for each element; returning
            // true then drops the closed pointer, so neither Update nor the destructor sees it
            // again.
            std::erase_if(controllers_, [&](SDL_GameController* c) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
                SDL_GameControllerClose(c);
                return true;
            });
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            using Pad = ControlMapping::PadButton;
            // Releases are passed on as well, because B holds its touch until the button goes up.
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: mapping_.PadButtonChanged(Pad::A, down); break;
                case SDL_CONTROLLER_BUTTON_B: mapping_.PadButtonChanged(Pad::B, down); break;
                case SDL_CONTROLLER_BUTTON_X: mapping_.PadButtonChanged(Pad::X, down); break;
                case SDL_CONTROLLER_BUTTON_START: mapping_.PadButtonChanged(Pad::Start, down); break;
                default: break;
            }
            break;
        }
        default: break;
    }
}

void DesktopControls::Update(float deltaSeconds) {
    Vector2 move(0), look(0);
    for (SDL_GameController* c : controllers_) {
        // SDL's stick y grows downwards and the game's upwards, hence the minus signs. Controllers
        // add up: two pushed to 0.8 give a move of 1.6, which the mapping clamps to 1.
        move += Vector2(Axis(c, SDL_CONTROLLER_AXIS_LEFTX), -Axis(c, SDL_CONTROLLER_AXIS_LEFTY));
        look += Vector2(Axis(c, SDL_CONTROLLER_AXIS_RIGHTX), -Axis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    }
    // Called even with no controller attached, since this is also what turns held keys and
    // collected mouse motion into drags and lifts touches no longer needed.
    mapping_.Update(deltaSeconds, move, look);
}

}  // namespace app
