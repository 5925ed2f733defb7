#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/ObjectTimer.h"
#include "game/effects/BlinkText.h"
#include "game/player/PlayerMovement.h"

namespace game {

/// The on-screen crawl meter: shown only while the player crawls, it follows
/// the pull cooldown, flashes its fill red when the space button is let go too
/// early in a pull, and makes a hint blink after repeated early releases.
class CrawlMeterHandler : public engine::Behaviour {
    ENGINE_TYPE(CrawlMeterHandler)
public:
    /// The meter, value 0 to 1. It must sit on its own object below this one: hiding it hides that object.
    engine::Ref<engine::Slider> slider;
    /// The meter's fill, flashed red.
    engine::Ref<engine::Image> fill;
    /// The hint that blinks after too many early releases.
    engine::Ref<BlinkText> holdText;
    /// The shared pull cooldown whose progress the meter shows.
    std::shared_ptr<ObjectTimer> timer;
    float sliderUpdateSpeed = 0;    ///< How fast the meter follows the cooldown, meter units per second. [>= 0]
    float curvePeak = 0;            ///< Pull curve position before which a release counts as too early. [0, 1]
    float redBounceDur = 0;         ///< Seconds of one leg of a red flash. [>= 0]
    std::int32_t failsToBlink = 3;  ///< Early releases tolerated before the hint blinks. [>= 0]
    std::int32_t numBounces = 0;    ///< Legs of a flash (to red and back counts two). [>= 1; negative flashes for good]
    std::int32_t failsInRow = 0;    ///< Early releases since the hint last blinked.
    /// The meter is shown.
    bool isActive = false;
    /// The player's pull state in the previous frame.
    bool wasPulling = false;
    /// The running red flash (dead when none runs).
    engine::TweenHandle colorTween;
    /// The current player, found on start and after every level load.
    engine::Ref<PlayerMovement> player;

    /// Shows or hides the meter.
    void ToggleActive(bool val);
    /// Takes the first PlayerMovement of the loaded scenes as the player.
    void UpdatePlayer();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// Whether the slider's object could be hidden without hiding this component.
    bool SliderHidable(engine::Slider& s) const;
    void EarlyRelease();
};

}  // namespace game
