#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Static.h"
#include "engine/ui/EventHandlers.h"

namespace game {

/// The press relay: turns a press and a release on its object (or a child
/// without press handling of its own) into two global events.
class OnDrag : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    ENGINE_TYPE(OnDrag)
public:
    /// Raised on a press. Subscribers bound to a component are dropped once it is destroyed.
    inline static engine::StaticObject<engine::Event<>> OnDownBtn{};
    /// Raised on the release of that press.
    inline static engine::StaticObject<engine::Event<>> OnUpBtn{};

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};

}  // namespace game
