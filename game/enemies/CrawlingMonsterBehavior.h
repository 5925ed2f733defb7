#pragma once

#include "game/core/Timer.h"
#include "game/effects/FlashLight.h"
#include "game/enemies/MonsterBehavior.h"

namespace game {

/// A monster that crawls after the player through the crawl passages. Far
/// behind it races to catch up, at middle range it walks, and close by it
/// slows down for a limited window (slower still when very close), which is
/// the player's chance to get away. Once the window is used up it closes in at
/// walking speed; when the rest of its path is shorter than killDist it
/// strikes: the player's flashlight flickers down to closeQuarterLighting and
/// the kill runs. Restart volumes along the passage refill the window.
///
/// A missing agent or target is a set-up fault, logged once naming the monster.
class CrawlingMonsterBehavior : public MonsterBehavior {
    ENGINE_TYPE(CrawlingMonsterBehavior)
public:
    /// attacking exists for the scenes' sake but is never entered.
    enum class States { chasing = 0, idle = 1, attacking = 2 };

    float slowingDistance = 0;  ///< Straight-line distance to the player under which it slows, metres. [>= 0]
    float slowMinDistance =
        0;  ///< Distance under which the slow speed becomes closeQuaterSpeed, metres. [0, slowingDistance]
    Timer slowChaseTime;         ///< Length of the slow window, seconds; runs only while inside slowingDistance.
    float slowSpeed = 0;         ///< Speed in the slow window, metres per second. [>= 0]
    float closeQuaterSpeed = 0;  ///< Speed in the slow window nearer than slowMinDistance, metres per second. [>= 0]
    float maxDistance = 0;       ///< Distance beyond which it uses catchUpSpeed, metres. [>= slowingDistance]
    float catchUpSpeed = 0;      ///< Speed when far behind, metres per second. [>= 0]
    FlashLight::LightProfile closeQuarterLighting;  ///< Given to the player's flashlight at the strike.
    States currState = States::chasing;

    /// A fresh slow window: slowChaseTime starts again from 0.
    void RestartKillTimer();
    /// The speed for a straight-line distance to the player, metres. While
    /// inside slowingDistance with window left, it also runs the window down by
    /// the frame time.
    float GetSpeed(float currDist);

    void Update() override;

private:
    void Chase();
    void FacePlayer();
};

}  // namespace game
