#pragma once

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/player/CrawlTutorialText.h"

namespace game {

/// The crawl tutorial's volume: while the player is inside, the crawl hint
/// shows, and a click of the space button puts the player at a fixed place
/// (movement off for a second) and, the first time, opens the hint panel.
class CrawlTutorialTrigger : public engine::Behaviour {
    ENGINE_TYPE(CrawlTutorialTrigger)
public:
    /// World position the player is put at, units.
    engine::Vector3 target{107.411f, -86.09344f, 335.7511f};
    /// The clickable "Button_Space" under the interface root, found on start.
    engine::Ref<engine::Button> paxing;
    /// Transform of the last collider that entered; cleared when it leaves.
    engine::Ref<engine::Transform> otherT;
    /// The hint panel has been shown.
    bool isShow = false;
    /// The crawl hint text under the interface root, found on start.
    engine::Ref<CrawlTutorialText> txt;

    /// A click of the space button: moves the player to target.
    void SetTarget();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void ShowText(bool show);
    engine::Routine ResumeMovement(engine::Ref<engine::Behaviour> movement);
};

}  // namespace game
