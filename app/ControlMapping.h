#pragma once
// The keyboard, mouse and touch screen of a desktop or a browser, mapped onto the
// game's own on-screen controls as real touches and keys, so the game sees what it
// sees on a phone (DesktopControls::MappingText lists the mapping). Nothing here
// knows a window system: the desktop player (app/DesktopControls, SDL) and the
// browser's page (web/WebMain) hand it their events in the engine's terms.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/input/Input.h"

namespace app {

class ControlMapping {
public:
    /// What the mapping asks of the window.
    struct Window {
        std::function<void()> toggleFullscreen;
        std::function<void(bool)> relativeMouse;  ///< Capture (true) or release the mouse.
    };
    /// A game controller's buttons the mapping uses.
    enum class PadButton { A, B, X, Start };

    /// Finger ids of the mapping's own touches; touch-screen fingers take the smallest free ids from 0.
    static constexpr int kStickFinger = 100;
    static constexpr int kLookFingers[2] = {101, 102};
    static constexpr int kPullFinger = 103;
    static constexpr int kPauseFinger = 104;

    ControlMapping(engine::InputState& input, Window window) : input_(input), window_(std::move(window)) {}

    /// The window's size in its own coordinates (origin top left) and the screen's in pixels; they differ
    /// on high-density displays.
    void Resize(glm::ivec2 windowSize, glm::ivec2 screenSize);
    /// A key went down or up (not a repeat). Every key is also passed on as a key.
    void Key(engine::KeyCode key, bool down);
    /// The fullscreen key (F11), which has no key code of the game's.
    void FullscreenKey();
    /// The pointer moved to a place in window coordinates, or, while the mouse is captured, by an amount.
    void MouseMove(engine::Vector2 windowPosition);
    void MouseMotion(engine::Vector2 windowDelta);
    /// button: 0 left, 1 right, 2 middle.
    void MouseButton(int button, bool down, engine::Vector2 windowPosition);
    void Scroll(engine::Vector2 delta);
    /// A finger on a touch screen, by the window system's id for it; phase 0 down, 1 moved, 2 up, 3 cancelled.
    void Finger(std::int64_t id, int phase, engine::Vector2 windowPosition);
    void PadButtonChanged(PadButton button, bool down);
    /// Once a frame, before the game's frame: the held keys and sticks (each axis in [-1, 1]) become drags.
    void Update(float deltaSeconds, engine::Vector2 padMove = engine::Vector2(0),
                engine::Vector2 padLook = engine::Vector2(0));
    /// Lets go of everything (the window lost focus).
    void ReleaseAll();

    bool relativeLook() const { return relativeLook_; }

private:
    /// A touch the mapping holds on the look pad and moves by relative motion.
    /// It alternates between two finger ids, so re-centring is a lift and a new press in one frame.
    struct LookFinger {
        bool down = false;
        int slot = 0;
        engine::Vector2 position{0}, centre{0};
    };

    engine::Vector2 ToScreen(engine::Vector2 window) const;
    void Pull(bool down);
    void Tap(const char* objectName, int finger);
    void Pause();
    void SetRelativeLook(bool on);
    void Look(const engine::Vector2& delta);
    void LiftLook();
    int ScreenFinger(std::int64_t id, bool allocate);

    engine::InputState& input_;
    Window window_;
    glm::ivec2 windowSize_{1, 1}, screenSize_{1, 1};
    std::vector<engine::KeyCode> held_;  ///< Movement keys held, in the order they went down.
    bool stickDown_ = false;
    engine::Vector2 stickRest_{0};
    float reach_ = 0;  ///< Pixels from the knob's rest a full push drags to.
    bool relativeLook_ = false;
    LookFinger look_;
    engine::Vector2 pendingLook_{0};  ///< Relative motion since the last Update.
    bool pullDown_ = false;
    std::map<std::int64_t, int> screenFingers_;
};

}  // namespace app
