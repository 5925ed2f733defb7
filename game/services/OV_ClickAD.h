#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/EventHandlers.h"

namespace game {

/// A UI element that takes presses and does nothing with them; its static
/// sender asks the host for any placement by name.
class OV_ClickAD : public engine::Behaviour, public engine::IPointerDownHandler {
    ENGINE_TYPE(OV_ClickAD)
public:
    /// Calls the host method ADName without arguments; a call the host cannot serve is logged.
    static void ShowAD(const std::string& ADName);

    void OnPointerDown(engine::PointerEventData& eventData) override;
};

}  // namespace game
