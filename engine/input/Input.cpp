/*
 * Collects touch, mouse, key and scroll events as they arrive and turns them into a steady view of
 * input, one frame at a time. The injection calls change only pending state, apart from the mouse
 * position, which is updated at once. Latch then moves the pending state into the values that
 * queries read, holding back the release of anything pressed and released between two latches so
 * that both edges are seen. Apply feeds a stored event back through the same injection calls. The
 * static Input functions read whichever InputState is attached, or an empty one when there is
 * none.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {
// A button outside 0 to 7 gives an empty mask, so pressing it changes nothing and asking about it
// answers false. Button 2 gives 4.
std::uint8_t Bit(int button) { return button >= 0 && button < 8 ? static_cast<std::uint8_t>(1u << button) : 0; }
}  // namespace

void InputState::TouchDown(int fingerId, const Vector2& position) {
    Note(InputEvent::Kind::TouchDown, fingerId, position);
    auto it = std::find_if(held_.begin(), held_.end(), [&](const HeldTouch& t) { return t.fingerId == fingerId; });
    if (it != held_.end() && !it->endedPending && !it->cancelPending) {
        it->position = position;  // already down: treat as a move
        return;
    }
    // Dropping the old entry keeps at most one per finger, which Latch relies on when it matches
    // held touches to reported ones by fingerId.
    if (it != held_.end()) held_.erase(it);  // released and pressed again before a latch
    held_.push_back({fingerId, position, position, false, false, true});
}

void InputState::TouchMove(int fingerId, const Vector2& position) {
    Note(InputEvent::Kind::TouchMove, fingerId, position);
    // A touch waiting to report its end keeps the position it was lifted at.
    for (auto& t : held_)
        if (t.fingerId == fingerId && !t.endedPending) t.position = position;
}

void InputState::TouchUp(int fingerId) {
    Note(InputEvent::Kind::TouchUp, fingerId);
    // Only marks the touch; the entry must stay in held_ until Latch has reported the end. An
    // unknown finger changes nothing.
    for (auto& t : held_)
        if (t.fingerId == fingerId) t.endedPending = true;
}

void InputState::TouchCancel(int fingerId) {
    Note(InputEvent::Kind::TouchCancel, fingerId);
    for (auto& t : held_)
        if (t.fingerId == fingerId) t.cancelPending = true;
}

void InputState::MouseMove(const Vector2& position) {
    Note(InputEvent::Kind::MouseMove, 0, position);
    mousePosition_ = position;
}

void InputState::MouseButton(int button, bool down) {
    Note(InputEvent::Kind::MouseButton, button, Vector2(0), down);
    std::uint8_t bit = Bit(button);
    if (down) {
        // The down bit is kept apart from the held bit because a release before the next latch
        // clears only the latter, and the press must still be reported.
        pendingMouseDown_ |= bit;
        pendingMouseHeld_ |= bit;
    } else {
        pendingMouseUp_ |= bit;
        pendingMouseHeld_ &= static_cast<std::uint8_t>(~bit);
    }
}

void InputState::Key(KeyCode key, bool down) {
    Note(InputEvent::Kind::Key, static_cast<int>(key), Vector2(0), down);
    if (down) pendingKeyDown_.insert(key);
    else pendingKeyUp_.insert(key);
}

void InputState::Scroll(const Vector2& delta) {
    Note(InputEvent::Kind::Scroll, 0, delta);
    // Deltas add up until the next latch, so several scroll events in one frame are reported as
    // their sum.
    pendingScroll_ += delta;
}

void InputState::ReleaseAll() {
    // Through the injection calls, so a recording sees each release.
    std::vector<int> fingers;
    for (auto& t : held_) fingers.push_back(t.fingerId);
    for (int finger : fingers) TouchCancel(finger);
    const std::set<KeyCode> keys = keysHeld_;
    for (KeyCode k : keys) Key(k, false);
    // Both masks are checked so that a button pressed since the last latch is released too. Like
    // the other releases here, it shows in queries only after the next Latch.
    for (int button = 0; button < 8; ++button)
        if ((mouseHeldMask_ | pendingMouseHeld_) & Bit(button)) MouseButton(button, false);
}

// Replayed events pass through Note again, just like live ones. Scroll carries its delta in
// position, and Screen leaves the input state untouched.
void Apply(InputState& state, const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::TouchDown: state.TouchDown(e.id, e.position); break;
        case Kind::TouchMove: state.TouchMove(e.id, e.position); break;
        case Kind::TouchUp: state.TouchUp(e.id); break;
        case Kind::TouchCancel: state.TouchCancel(e.id); break;
        case Kind::MouseMove: state.MouseMove(e.position); break;
        case Kind::MouseButton: state.MouseButton(e.id, e.down); break;
        case Kind::Key: state.Key(static_cast<KeyCode>(e.id), e.down); break;
        case Kind::Scroll: state.Scroll(e.position); break;
        case Kind::Screen: break;
    }
}

namespace {
struct NamedKey {
    KeyCode key;
    std::string_view name;
};
constexpr NamedKey kNamedKeys[] = {
    {KeyCode::Space, "space"},         {KeyCode::Return, "return"},     {KeyCode::Escape, "escape"},
    {KeyCode::Backspace, "backspace"}, {KeyCode::Tab, "tab"},           {KeyCode::UpArrow, "up"},
    {KeyCode::DownArrow, "down"},      {KeyCode::RightArrow, "right"},  {KeyCode::LeftArrow, "left"},
    {KeyCode::LeftShift, "lshift"},    {KeyCode::RightShift, "rshift"}, {KeyCode::LeftControl, "lctrl"},
    {KeyCode::RightControl, "rctrl"},  {KeyCode::LeftAlt, "lalt"},      {KeyCode::RightAlt, "ralt"},
};
// Letters and digits are named by their own character.
constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
}  // namespace

std::string_view KeyName(KeyCode key) {
    for (const NamedKey& k : kNamedKeys)
        if (k.key == key) return k.name;
    const auto code = static_cast<std::uint16_t>(key);
    // The cast keeps only the low byte, so the code < 128 test is needed: code 0x161 would
    // otherwise be cut to 0x61 and pass for "a". The returned view points into the constant table
    // and stays valid.
    if (const auto at = kCharacters.find(static_cast<char>(code)); code < 128 && at != std::string_view::npos)
        return kCharacters.substr(at, 1);
    return {};
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    for (const NamedKey& k : kNamedKeys)
        if (k.name == name) return k.key;
    // Matching is exact and case-sensitive: "a" gives a key, while "A" or an empty name gives
    // nullopt.
    if (name.size() == 1 && kCharacters.find(name[0]) != std::string_view::npos)
        return static_cast<KeyCode>(static_cast<unsigned char>(name[0]));
    return std::nullopt;
}

// Meant to run once per frame, before the queries: each call replaces the down and up edges and
// the scroll of the previous one, so a second call in the same frame would wipe them.
void InputState::Latch(float deltaTime) {
    touches_.clear();
    for (auto& t : held_) {
        Touch out;
        out.fingerId = t.fingerId;
        out.position = t.position;
        out.deltaTime = deltaTime;
        // Began comes before any end. Movement before the first latch shows only in the position:
        // down at (10,10) and moved to (14,10) gives Began at (14,10) with zero delta, and a later
        // move to (15,10) gives Moved with delta (1,0).
        if (t.beganPending) {
            out.phase = TouchPhase::Began;
            out.deltaPosition = Vector2(0);
        } else {
            out.deltaPosition = t.position - t.lastPosition;
            // Cancel wins when a touch was both lifted and cancelled.
            if (t.cancelPending) out.phase = TouchPhase::Canceled;
            else if (t.endedPending) out.phase = TouchPhase::Ended;
            else out.phase = out.deltaPosition != Vector2(0) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        touches_.push_back(out);
        // A touch pressed and released between two frames still shows its Began;
        // its end is reported in the following frame.
        t.beganPending = false;
        t.lastPosition = t.position;
    }
    // Decides by the phase just reported, not by the pending flags: a quick tap already has
    // endedPending set while its Began is showing, and must survive to report Ended in the next
    // frame.
    std::erase_if(held_, [&](const HeldTouch& t) {
        auto it =
            std::find_if(touches_.begin(), touches_.end(), [&](const Touch& o) { return o.fingerId == t.fingerId; });
        return it != touches_.end() && (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled);
    });

    mouseDownMask_ = pendingMouseDown_;
    mouseUpMask_ = pendingMouseUp_;
    // Adding the down bits makes a button count as held in the frame of its press, even if it is
    // already up again.
    mouseHeldMask_ = static_cast<std::uint8_t>(pendingMouseHeld_ | pendingMouseDown_);
    pendingMouseHeld_ = mouseHeldMask_;
    if (pendingMouseUp_ & pendingMouseDown_) {
        // Pressed and released within one frame: down now, up reported next frame.
        mouseUpMask_ &= static_cast<std::uint8_t>(~pendingMouseDown_);
        // The release is kept for the next latch. Tapping button 0 alone gives down 1, held 1, up
        // 0 in this frame, then down 0, held 0, up 1 in the next.
        pendingMouseUp_ &= pendingMouseDown_;
        pendingMouseHeld_ &= static_cast<std::uint8_t>(~pendingMouseDown_);
    } else {
        pendingMouseUp_ = 0;
    }
    pendingMouseDown_ = 0;

    keysDown_.clear();
    keysUp_.clear();
    std::set<KeyCode> carryUp;
    for (KeyCode k : pendingKeyDown_) {
        keysDown_.insert(k);
        keysHeld_.insert(k);
    }
    // Runs after the presses so that a tapped key enters keysHeld_ for one frame; its carried
    // release removes it at the next latch.
    for (KeyCode k : pendingKeyUp_) {
        if (pendingKeyDown_.count(k)) {
            carryUp.insert(k);  // tapped within one frame: release it in the next
            continue;
        }
        keysUp_.insert(k);
        keysHeld_.erase(k);
    }
    pendingKeyDown_.clear();
    pendingKeyUp_ = std::move(carryUp);
    scroll_ = pendingScroll_;
    pendingScroll_ = Vector2(0);
}

bool InputState::mouseHeld(int button) const { return (mouseHeldMask_ & Bit(button)) != 0; }
bool InputState::mouseDown(int button) const { return (mouseDownMask_ & Bit(button)) != 0; }
bool InputState::mouseUp(int button) const { return (mouseUpMask_ & Bit(button)) != 0; }

namespace {
InputState* attached = nullptr;
Input::ErrorReport reportError = nullptr;

InputState& State() {
    // Lets every query work with nothing attached: no touches, no buttons, no keys.
    static InputState empty;
    return attached ? *attached : empty;
}
}  // namespace

void Input::Attach(InputState* state, ErrorReport report) {
    attached = state;
    reportError = report;
}

void Input::Detach(const InputState* state) {
    // Compares first, so a state that is going away cannot detach another one attached after it.
    if (attached == state) attached = nullptr;
}

int Input::touchCount() { return static_cast<int>(State().touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& t = State().touches();
    // A bad index is reported if a reporter was given, and the caller gets a default Touch instead
    // of an out-of-range read.
    if (index < 0 || index >= static_cast<int>(t.size())) {
        if (reportError)
            reportError("Input.GetTouch: index " + std::to_string(index) + " out of range (" +
                        std::to_string(t.size()) + " touches)");
        return Touch{};
    }
    return t[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return State().touches(); }
Vector3 Input::mousePosition() {
    const Vector2& p = State().mousePosition();
    return {p.x, p.y, 0};
}
bool Input::GetMouseButton(int b) { return State().mouseHeld(b); }
bool Input::GetMouseButtonDown(int b) { return State().mouseDown(b); }
bool Input::GetMouseButtonUp(int b) { return State().mouseUp(b); }
bool Input::GetKey(KeyCode k) { return State().keyHeld(k); }
bool Input::GetKeyDown(KeyCode k) { return State().keyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return State().keyUp(k); }
bool Input::anyKeyDown() { return State().anyKeyDown(); }
Vector2 Input::mouseScrollDelta() { return State().mouseScrollDelta(); }

}  // namespace engine
