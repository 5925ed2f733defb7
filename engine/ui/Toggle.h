#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// An on/off switch: a click flips isOn. onValueChanged is raised on every
/// real change, by code or by the player.
class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_TYPE(Toggle)
public:
    /// Raised with the new state after every change.
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void isOn(bool value) { Set(value, true); }
    /// Sets the state without raising onValueChanged.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    /// The check mark: enabled while the toggle is on.
    Graphic* graphic() const { return graphic_.Get(); }
    void graphic(Graphic* value);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    void Set(bool value, bool notify);
    void ShowState();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
};

}  // namespace engine
