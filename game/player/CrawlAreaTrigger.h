#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace game {

/// A volume at the mouth of a crawl section: a player entering it is put into
/// (or, at the far end, out of) its crawl area. Other colliders are ignored.
class CrawlAreaTrigger : public engine::Behaviour {
    ENGINE_TYPE(CrawlAreaTrigger)
public:
    /// True where a crawl area begins, false where it ends.
    bool toggleVal = false;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
