#pragma once
// Screen size and the system pointer, as the host platform reports them.

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    static bool visible();
    static void visible(bool value);
    static CursorLockMode lockState();
    static void lockState(CursorLockMode mode);
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    /// Sets the size the game sees; the desktop window and tests call it.
    static void SetResolution(int width, int height);
};

}  // namespace engine
