#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerState.h"
#include "game/effects/CameraQuad.h"
#include "game/effects/TypedText.h"
#include "game/flow/PauseMenuBehavior.h"
#include "game/interaction/Item.h"
#include "game/player/CameraControls.h"

namespace game {

/// The inspection display. A picked-up item rises to eye height while the view
/// turns to it, floats to its spot before the camera while turning to face it,
/// then the information panel comes on screen over a darkening quad and the
/// description types out. The exit button ends it: the item's pick-up actions
/// run, the item goes and the player is free. The pause menu is closed and
/// blocked meanwhile.
class ItemUI : public engine::Behaviour {
    ENGINE_TYPE(ItemUI)
public:
    std::shared_ptr<PlayerState> state;        ///< Shared player state.
    engine::Ref<PauseMenuBehavior> pauseMenu;  ///< Closed and disabled during an inspection; may be empty.
    engine::Ref<engine::Text> nameText;        ///< Shows the item's name.
    engine::Ref<engine::Text> headerText;      ///< Shows the item's header.
    engine::Ref<TypedText> descrptText;        ///< Types the item's description.
    engine::Ref<engine::Button> exitBtn;       ///< Ends the inspection.
    float textFadeDuration = 1;                ///< Fade-in of the panel's texts, seconds. [>= 0]
    engine::Ref<engine::RectTransform> panel;  ///< The information panel.
    engine::Vector2 offscreenDirection{1,
                                       0};  ///< Where the panel is parked, a multiplier per axis (e.g. (1, 0) right).
    engine::Ref<engine::RectTransform> itemPosition;  ///< Its lower-left anchor marks the item's screen spot.
    float raiseTime = 1;                              ///< Rise to eye height, seconds. [>= 0]
    float moveTime = 1;  ///< Float to the screen spot and turn to the camera, seconds. [>= 0]

    // Runtime state.
    engine::Vector2 offscreenPos{0};                  ///< The panel's parked position, fixed at start-up.
    engine::Vector2 onScreenPos{0};                   ///< The panel's position as placed.
    engine::Ref<CameraControls> mainCam;              ///< The player's camera controls.
    engine::Ref<CameraQuad> quad;                     ///< Darkens the view behind the item.
    engine::Ref<Item> activeItem;                     ///< The item being inspected.
    engine::Vector3 worldPosition{0};                 ///< World point of the item's screen spot.
    float alpha = 0;                                  ///< Opacity of the panel's texts. [0, 1]
    std::vector<engine::Ref<engine::Text>> allTexts;  ///< Every text under the display.

    void Start() override;

    /// Starts the inspection of item.
    void ShowItem(Item* item);
    /// Empties the name, the header and the description.
    void ClearText();

    /// The player's camera controls and their quad; found again when the player has changed.
    bool FindCamera();

private:
    engine::Routine StartUp();
    void SetHeight();
    void MoveToPosition();
    void ShowUI();
    void SetAlphaValues();
    void Exit();
    void ParkPanel();
    /// Runs step on this display later, if it still exists then.
    std::function<void()> Later(void (ItemUI::*step)());

    engine::TweenHandle alphaTween_;
};

}  // namespace game
