#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/rendering/FogOverride.h"
#include "engine/rendering/VolumeProfile.h"

namespace engine {

/// A scene-wide volume of the render pipeline: while enabled on an active
/// object, its profile's overrides apply. The game reaches its fog through
/// profile()->TryGet<FogOverride>().
class FogVolume : public Behaviour {
    ENGINE_TYPE(FogVolume)
public:
    std::shared_ptr<VolumeProfile> profile;  ///< The settings it applies; shared, may be empty.
    float priority = 0;                      ///< Among enabled volumes, the highest applies. Ties: the first found.
    float weight = 1;                        ///< Strength of the volume. [0, 1]

    /// The fog the frame renderer uses: the active FogOverride of the enabled
    /// volume with the highest priority; nullptr when none holds one.
    static const FogOverride* ActiveFog();
};

}  // namespace engine
