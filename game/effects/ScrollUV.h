#pragma once

#include <memory>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/rendering/Material.h"

namespace game {

/// Scrolls a material's main texture along an axis while IsScrolling.
class ScrollUV : public engine::Behaviour {
    ENGINE_TYPE(ScrollUV)
public:
    /// The material whose "_MainTex" offset moves.
    std::shared_ptr<engine::Material> mat;
    /// Direction of the scroll in texture space.
    engine::Vector2 axis{0, 0};
    /// Factor on axis, texture units per second.
    float scrollSpeed = 0;
    bool IsScrolling = false;
    /// Offset written so far.
    engine::Vector2 currDisplacement{0, 0};

    void ToggleScroll(bool value) { IsScrolling = value; }
    void Update() override;

private:
    engine::LogOnce missing_;  // said once, not every frame
};

}  // namespace game
