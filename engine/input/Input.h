#pragma once
// The frame's input: touches, mouse and keys. Back ends (the desktop window,
// the headless runner, tests) feed events through the injection calls; the
// runtime latches them at the start of each frame, so every reader in a frame
// sees the same snapshot.

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};       ///< Screen pixels, origin bottom left.
    Vector2 deltaPosition{0};  ///< Pixels moved since the last frame.
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class KeyCode : std::uint16_t {
    None = 0,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0 = '0',
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space = ' ',
    Return = 13,
    Escape = 27,
    Backspace = 8,
    Tab = 9,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    LeftShift = 304,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
};

/// The input state the runtime owns: pending events and the latched frame.
class InputState {
public:
    // Injection, applied at the next latch.
    void TouchDown(int fingerId, const Vector2& position);
    void TouchMove(int fingerId, const Vector2& position);
    void TouchUp(int fingerId);
    void TouchCancel(int fingerId);
    void MouseMove(const Vector2& position);
    void MouseButton(int button, bool down);
    void Key(KeyCode key, bool down);
    void Scroll(const Vector2& delta);
    /// Forgets every held touch, key and button (for focus loss).
    void ReleaseAll();
    /// Every injection from now on is also appended to sink (a recording); nullptr stops it.
    void RecordInto(std::vector<InputEvent>* sink) { sink_ = sink; }

    /// Turns pending events into this frame's snapshot.
    void Latch(float deltaTime);

    const std::vector<Touch>& touches() const { return touches_; }
    const Vector2& mousePosition() const { return mousePosition_; }
    bool mouseHeld(int button) const;
    bool mouseDown(int button) const;
    bool mouseUp(int button) const;
    bool keyHeld(KeyCode key) const { return keysHeld_.count(key) != 0; }
    bool keyDown(KeyCode key) const { return keysDown_.count(key) != 0; }
    bool keyUp(KeyCode key) const { return keysUp_.count(key) != 0; }
    bool anyKeyDown() const { return !keysDown_.empty() || mouseDownMask_ != 0; }
    const Vector2& mouseScrollDelta() const { return scroll_; }

private:
    struct PendingTouch {
        int fingerId;
        Vector2 position;
        bool down;  // held after this event
        bool cancel;
        bool began;  // a new press since the last latch
    };
    struct HeldTouch {
        int fingerId;
        Vector2 position;
        Vector2 lastPosition;
        bool endedPending;  // released, reported as Ended at the next latch
        bool cancelPending;
        bool beganPending;
    };
    void Note(InputEvent::Kind kind, int id, const Vector2& position = Vector2(0), bool down = false) {
        if (sink_) sink_->push_back({kind, id, position, down});
    }

    std::vector<InputEvent>* sink_ = nullptr;
    std::vector<HeldTouch> held_;
    std::vector<Touch> touches_;
    Vector2 mousePosition_{0};
    std::uint8_t mouseHeldMask_ = 0, mouseDownMask_ = 0, mouseUpMask_ = 0;
    std::uint8_t pendingMouseDown_ = 0, pendingMouseUp_ = 0, pendingMouseHeld_ = 0;
    std::set<KeyCode> keysHeld_, keysDown_, keysUp_;
    std::set<KeyCode> pendingKeyDown_, pendingKeyUp_;
    Vector2 scroll_{0}, pendingScroll_{0};
};

/// Static view of the current runtime's latched input, as game code reads it.
class Input {
public:
    static int touchCount();
    /// The touch at an index of this frame's list; a default touch (and a logged error) when out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    static Vector2 mouseScrollDelta();
    /// Whether touches are reported (always on; kept for callers that ask).
    static bool touchSupported() { return true; }

    /// The runtime registers its state (and the log's error call) here, so this
    /// library stays below the core; without one every read sees an empty frame.
    using ErrorReport = void (*)(std::string_view text);
    static void Attach(InputState* state, ErrorReport report);
    static void Detach(const InputState* state);
};

}  // namespace engine
