#pragma once
// The desktop's keyboard, mouse, touch screen and game controller, mapped onto
// the game's own on-screen controls as real touches and keys, so the game sees
// what it sees on a phone:
//
//   W A S D / arrows, left stick   push the movement stick (a touch on its knob, dragged)
//   mouse drag on the right half   drags the look pad (the mouse is a pointer, as on a phone's browser)
//   right click                    relative mouse look (a touch on the look pad); Esc releases it
//   right stick                    looks (the same kind of touch on the look pad)
//   F, controller X                the flashlight
//   E, controller A                use
//   Space, controller B            the crawl pull (held on "Button_Space")
//   Esc, controller Start          the pause menu ("Button_Pause"; while paused, the menu's resume button)
//   left click                     the on-screen buttons and menus
//   touch screen                   touches, one finger each
//   F11                            fullscreen
//
// Keys are also passed on as keys, so whatever reads the keyboard sees them. The mapping
// itself is app/ControlMapping, which the browser's page uses too; this class reads SDL's
// events and controllers for it.

#include <SDL.h>

#include <vector>

#include "app/ControlMapping.h"

namespace app {

class DesktopControls {
public:
    using Window = ControlMapping::Window;

    DesktopControls(engine::InputState& input, Window window) : mapping_(input, std::move(window)) {}
    ~DesktopControls();

    /// Window size in SDL's coordinates and the screen's in pixels (they differ on high-density displays).
    void Resize(glm::ivec2 windowSize, glm::ivec2 screenSize);
    /// One SDL event.
    void Handle(const SDL_Event& event);
    /// Once a frame, before the game's frame: the held keys and sticks become drags.
    void Update(float deltaSeconds);
    /// Lets go of everything (the window lost focus).
    void ReleaseAll() { mapping_.ReleaseAll(); }

    bool relativeLook() const { return mapping_.relativeLook(); }
    /// The text `crawlspace play --help` and README show.
    static const char* MappingText();

private:
    ControlMapping mapping_;
    glm::ivec2 windowSize_{1, 1};
    std::vector<SDL_GameController*> controllers_;
};

}  // namespace app
