#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "game/core/Multiplier.h"
#include "game/core/Resetable.h"

namespace game {

/// A score of its own for a stretch of a level: trigger volumes raise it, a
/// slider shows it and an effect celebrates each new whole level. Shared by
/// all of them; it keeps its value across scene loads until the shared assets reset.
class FunStat : public Resetable {
public:
    FunStat() = default;
    /// A meter whose top is maxLevel.
    explicit FunStat(std::int32_t maxLevel) : maxLevel_(maxLevel) {}

    /// Run after every increase (none when the meter was already at its top).
    engine::Event<> OnLevelChange;

    /// The meter's top; a meter at or above it takes no more increases. [> 0]
    std::int32_t maxLevel() const { return maxLevel_; }
    void maxLevel(std::int32_t value) { maxLevel_ = value; }
    /// The meter's value. May pass maxLevel by the last increase. [>= 0]
    float currentLevel() const { return currentLevel_; }
    /// Scales the next increases until its uses are spent; empty: none.
    const std::shared_ptr<Multiplier>& activeMultiplier() const { return activeMultiplier_; }

    /// Raises the meter by val times the active multiplier (if any), then runs OnLevelChange.
    void IncreaseLevel(float val);
    /// Makes multi the active multiplier (an empty one clears it).
    void SetMultiplier(std::shared_ptr<Multiplier> multi) { activeMultiplier_ = std::move(multi); }
    /// The meter back to 0 with no multiplier; maxLevel stays.
    void ResetState() override;

private:
    std::int32_t maxLevel_ = 1;
    float currentLevel_ = 0;
    std::shared_ptr<Multiplier> activeMultiplier_;
};

}  // namespace game
