#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"

namespace game {

/// A volume along a crawl passage that gives a crawling monster passing
/// through it a fresh slow window. Only a collider whose own object carries
/// the CrawlingMonsterBehavior counts; anything else entering is ignored.
class CrawlEnemyRestartTrigger : public engine::Behaviour {
    ENGINE_TYPE(CrawlEnemyRestartTrigger)
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
