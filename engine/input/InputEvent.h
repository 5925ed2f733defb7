#pragma once
// One injected input event, as the back ends hand it to the input state and as
// a recording stores it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

enum class KeyCode : std::uint16_t;
class InputState;

struct InputEvent {
    enum class Kind : std::uint8_t {
        TouchDown,    ///< id: finger; position.
        TouchMove,    ///< id: finger; position.
        TouchUp,      ///< id: finger.
        TouchCancel,  ///< id: finger.
        MouseMove,    ///< position.
        MouseButton,  ///< id: button; down.
        Key,          ///< id: the KeyCode; down.
        Scroll,       ///< position: the wheel's delta.
        Screen,       ///< position: the new screen size in pixels (not input state: the player applies it).
    };
    Kind kind = Kind::TouchDown;
    int id = 0;
    Vector2 position{0};
    bool down = false;

    bool operator==(const InputEvent&) const = default;
};

/// Feeds one event to the state as the matching injection call would. Screen
/// events are not input state and are left to the caller.
void Apply(InputState& state, const InputEvent& event);

/// The key's name in recordings ("w", "space", "escape", "up"); empty for None.
std::string_view KeyName(KeyCode key);
/// The key with that name; nothing for an unknown name.
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace engine
