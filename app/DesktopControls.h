#pragma once
// The desktop's keyboard, mouse, touch screen and game controller, mapped onto
// the game's own on-screen controls as real touches and keys, so the game sees
// what it sees on a phone:
//
//   W A S D / arrows, left stick   push the movement stick (a touch on its knob, dragged)
//   mouse drag on the right half   drags the look pad (the mouse is a pointer, as on a phone's browser)
//   right click                    relative mouse look (a touch on the look pad that follows the mouse); Esc releases
//   it right stick                    looks (the same kind of touch on the look pad) F, controller X                the
//   flashlight            E, controller A   use Space, controller B            the crawl pull (held on "Button_Space")
//   Esc, controller Start          the pause menu ("Button_Pause"; while paused, the menu's resume button)
//   left click                     the on-screen buttons and menus
//   touch screen                   touches, one finger each
//   F11                            fullscreen
//
// Keys are also passed on as keys, so whatever reads the keyboard sees them.

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace app {

class DesktopControls {
public:
    /// What the mapping asks of the window.
    struct Window {
        std::function<void()> toggleFullscreen;
        std::function<void(bool)> relativeMouse;  ///< Capture (true) or release the mouse.
    };

    /// Finger ids of the mapping's own touches; touch-screen fingers take the smallest free ids from 0.
    static constexpr int kStickFinger = 100;
    static constexpr int kLookFingers[2] = {101, 102};
    static constexpr int kPullFinger = 103;
    static constexpr int kPauseFinger = 104;

    DesktopControls(engine::InputState& input, Window window) : input_(input), window_(std::move(window)) {}
    ~DesktopControls();

    /// Window size in SDL's coordinates and the screen's in pixels (they differ on high-density displays).
    void Resize(glm::ivec2 windowSize, glm::ivec2 screenSize);
    /// One SDL event.
    void Handle(const SDL_Event& event);
    /// Once a frame, before the game's frame: the held keys and sticks become drags.
    void Update(float deltaSeconds);
    /// Lets go of everything (the window lost focus).
    void ReleaseAll();

    bool relativeLook() const { return relativeLook_; }
    /// The text `crawlspace play --help` and README show.
    static const char* MappingText();

private:
    /// A touch the mapping holds on the look pad and moves by relative motion.
    /// It alternates between two finger ids, so re-centring is a lift and a new press in one frame.
    struct LookFinger {
        bool down = false;
        int slot = 0;
        engine::Vector2 position{0}, centre{0};
    };

    engine::Vector2 ToScreen(float x, float y) const;
    void Key(SDL_Keycode key, bool down, bool repeat);
    void Button(Uint8 controllerButton, bool down);
    void Tap(const char* objectName, int finger);
    void Pause();
    void SetRelativeLook(bool on);
    void Look(const engine::Vector2& delta);
    void LiftLook();
    int ScreenFinger(SDL_FingerID id, bool allocate);

    engine::InputState& input_;
    Window window_;
    glm::ivec2 windowSize_{1, 1}, screenSize_{1, 1};
    std::vector<SDL_Keycode> held_;  ///< Movement keys held, in the order they went down.
    bool stickDown_ = false;
    engine::Vector2 stickRest_{0};
    float reach_ = 0;  ///< Pixels from the knob's rest a full push drags to.
    bool relativeLook_ = false;
    LookFinger look_;
    engine::Vector2 pendingLook_{0};  ///< Relative motion since the last Update.
    bool pullDown_ = false;
    std::map<SDL_FingerID, int> screenFingers_;
    std::vector<SDL_GameController*> controllers_;
};

}  // namespace app
