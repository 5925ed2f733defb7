#pragma once

#include "engine/math/Color.h"
#include "engine/rendering/VolumeProfile.h"

namespace engine {

/// The fog a volume applies: its colour and the distance at which it hides everything.
class FogOverride final : public VolumeComponent {
public:
    std::string_view TypeName() const override { return "FogOverride"; }
    Color color{0.5f, 0.5f, 0.5f, 1};  ///< Fog colour.
    float maxDistance = 100;           ///< Distance of full fog, units from the camera. [> 0]
    float startDistance = 0;           ///< Distance where fog begins, units. [0, maxDistance)

    /// 0 (clear) to 1 (full fog) at a distance from the camera, linear between the two distances.
    float Factor(float distance) const;
};

}  // namespace engine
