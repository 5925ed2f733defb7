#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Marks the crawl hint text under the interface root, so the crawl tutorial can find it.
class CrawlTutorialText : public engine::Behaviour {
    ENGINE_TYPE(CrawlTutorialText)
};

}  // namespace game
