/*
 * Runs an item inspection as a chain of timed steps. ShowItem locks the player and calls
 * SetHeight, whose tween ends in MoveToPosition, whose tween ends in ShowUI; Exit undoes it all.
 * Without a usable camera the chain jumps straight to ShowUI. The steps share activeItem, and each
 * looks it up again because time has passed since the last one. ShowItem must come before Exit,
 * which releases the lock, destroys the item and enables the pause menu again.
 */
#include "game/interaction/ItemUI.h"

#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/UITweens.h"
#include "game/flow/LevelManager.h"
#include "game/services/ADSS.h"

namespace game {

ENGINE_MESSAGES(ItemUI) { m.Op("ShowItem", &ItemUI::ShowItem).Op("ClearText", &ItemUI::ClearText); }

// The callback holds a Ref rather than a bare pointer, so a tween that ends after the display is
// gone finds nothing and does no work.
std::function<void()> ItemUI::Later(void (ItemUI::*step)()) {
    return [self = engine::Ref<ItemUI>(this), step] {
        if (ItemUI* ui = self.Get()) (ui->*step)();
    };
}

void ItemUI::Start() {
    if (engine::Button* b = exitBtn.Get()) b->onClick.Add(this, &ItemUI::Exit);
    else engine::Log::Error("ItemUI on '" + name() + "': exitBtn is not set; an inspection cannot be closed");

    if (engine::RectTransform* p = panel.Get()) {
        // Read before ParkPanel moves the panel; afterwards the placed position would be lost and
        // ShowUI could not restore it.
        onScreenPos = p->anchoredPosition();
        const engine::Rect size = p->rect();
        // Panel size plus screen size, per axis, moves the panel clear of the view. A panel 400
        // wide on a 1920 wide screen with direction (1, 0) parks at (2320, 0).
        offscreenPos = {(size.width + static_cast<float>(engine::Screen::width())) * offscreenDirection.x,
                        (size.height + static_cast<float>(engine::Screen::height())) * offscreenDirection.y};
        ParkPanel();
    } else {
        engine::Log::Error("ItemUI on '" + name() + "': panel is not set; the item's texts have no panel to show on");
    }

    // Gathered once: a text that is inactive now or added later takes no part in the fade.
    allTexts.clear();
    for (engine::Text* t : GetComponentsInChildren<engine::Text>(false)) allTexts.emplace_back(t);
    StartRoutine(StartUp());
}

engine::Routine ItemUI::StartUp() {
    // The level's player and camera exist only once the level has loaded; a scene played alone has no manager.
    co_await engine::WaitUntil([] {
        LevelManager* manager = LevelManager::Instance();
        return !manager || manager->fullyLoaded();
    });
    ClearText();
    // No camera yet is no fault: the display starts with the title, before any player; an item shown
    // without one is reported then.
    FindCamera();
    if (CameraQuad* q = quad.Get()) q->Draw(false);
}

// A living mainCam ends the search at once. Otherwise the quad is looked up afresh too, first on
// the controls' own object and then on its active children. A missing quad is no failure, since
// the result depends on the controls alone.
bool ItemUI::FindCamera() {
    if (mainCam) return true;
    // A later level brings its own player; the display outlives it.
    mainCam = engine::FindObjectOfType<CameraControls>();
    quad = nullptr;
    if (CameraControls* controls = mainCam.Get()) {
        quad = controls->GetComponent<CameraQuad>();
        if (!quad) quad = controls->GetComponentInChildren<CameraQuad>(false);
        if (CameraQuad* q = quad.Get()) q->Draw(false);
    }
    return mainCam.IsAlive();
}

void ItemUI::ParkPanel() {
    if (engine::RectTransform* p = panel.Get())
        p->anchoredPosition({std::round(offscreenPos.x), std::round(offscreenPos.y)});
}

void ItemUI::ShowItem(Item* item) {
    if (!item) {
        engine::Log::Error("ItemUI on '" + name() + "': ShowItem was given no item");
        return;
    }
    if (ADSS* ads = ADSS::Instance()) ads->ShowAD_ItemInfo();
    if (PauseMenuBehavior* menu = pauseMenu.Get()) {
        // Closed before it is disabled; the menu then stays disabled until Exit enables it.
        if (menu->IsPaused()) menu->ToggleOpen(false);
        menu->enabled(false);
    }
    activeItem = item;
    if (CameraTarget* target = item->targetObj.Get()) target->active = true;
    else engine::Log::Error("Item on '" + item->name() + "': targetObj is not set; the view does not turn to it");
    if (state) state->LockedPosition(true);
    else
        engine::Log::Error("ItemUI on '" + name() +
                           "': state is not set; the player is not held during the inspection");
    SetHeight();
}

void ItemUI::SetHeight() {
    Item* item = activeItem.Get();
    if (!item) return;
    if (!FindCamera() || !mainCam->camPivot) {
        // Nothing to carry the item to: show its texts where it is, so the exit button still ends the inspection.
        engine::Log::Error("ItemUI on '" + name() + "': " +
                           (mainCam ? "the camera controls have no camPivot" : "no CameraControls in the scenes") +
                           "; '" + item->name() + "' stays where it is");
        ShowUI();
        return;
    }
    CameraControls& controls = *mainCam;
    engine::Transform& pivot = *controls.camPivot;
    engine::Log::Info(controls.name());
    engine::Log::Info(pivot.gameObject().name());
    engine::Log::Info(std::to_string(raiseTime));
    engine::Log::Info(item->name());
    // Only the height changes in this first leg; the item keeps its x and z until MoveToPosition.
    // The pivot's height is read once, here, so the tween does not follow a pivot that moves
    // later.
    engine::DOMoveY(item->transform(), pivot.position().y, raiseTime).OnComplete(Later(&ItemUI::MoveToPosition));
}

void ItemUI::MoveToPosition() {
    Item* item = activeItem.Get();
    if (!item) return;
    if (CameraTarget* target = item->targetObj.Get()) {
        // The rise is over, so the view need no longer turn to the target.
        target->active = false;
        target->gameObject().SetActive(false);
    }
    if (state) state->SetState(PlayerState::State::UI);
    CameraControls* controls = mainCam.Get();
    engine::Camera* cam = controls ? controls->cam.Get() : nullptr;
    engine::Transform* pivot = controls ? controls->camPivot.Get() : nullptr;
    if (!cam || !pivot) {
        engine::Log::Error("ItemUI on '" + name() + "': the camera controls have no cam; '" + item->name() +
                           "' stays where it is");
        ShowUI();
        return;
    }
    const engine::Vector2 spot = itemPosition ? itemPosition->anchorMin() : engine::Vector2(0.5f);
    if (!itemPosition)
        engine::Log::Error("ItemUI on '" + name() + "': itemPosition is not set; the item goes to the screen's centre");
    // Anchors are fractions of the screen, so they are scaled to pixels, while z is the depth
    // before the camera in world units. Anchor (0.5, 0.5) on a 1920 by 1080 screen at distance 1
    // gives (960, 540, 1).
    const engine::Vector3 p{spot.x * static_cast<float>(engine::Screen::width()),
                            spot.y * static_cast<float>(engine::Screen::height()), item->distanceFromCamera};
    worldPosition = cam->ScreenToWorldPoint(p);
    engine::DOMove(item->transform(), worldPosition, moveTime).OnComplete(Later(&ItemUI::ShowUI));
    // Shares moveTime with the move above, so the item arrives and finishes turning together.
    item->LookAt(moveTime, *pivot);
}

void ItemUI::ShowUI() {
    Item* item = activeItem.Get();
    if (!item) return;
    if (engine::Text* t = nameText.Get()) t->text(item->itemName);
    if (engine::Text* t = headerText.Get()) t->text(item->uiData.header);
    if (TypedText* t = descrptText.Get()) t->SetText(item->uiData.description);
    if (engine::RectTransform* p = panel.Get()) p->anchoredPosition(onScreenPos);
    if (CameraQuad* q = quad.Get()) {
        q->LerpAlpha(1);
        q->Draw(true);
    }
    // An earlier fade is stopped first, or two tweens would write alpha at once. The new one
    // starts from the current alpha, which Exit leaves at 0, and copies each step to the texts
    // through SetAlphaValues.
    alphaTween_.Kill();
    alphaTween_ = engine::Tween::To([this] { return alpha; }, [this](float v) { alpha = v; }, 1.0f, textFadeDuration)
                      .SetTarget(*this)
                      .OnUpdate(Later(&ItemUI::SetAlphaValues));
    // Adding the item's full width and depth to its distance, plus a small margin, puts the quad
    // behind it. Extents x 0.4 and z 0.6 at distance 1 give 2.1.
    if (CameraQuad* q = quad.Get()) q->dist = item->AABB.x + (item->AABB.z + item->distanceFromCamera) + 0.1f;
}

void ItemUI::SetAlphaValues() {
    for (const engine::Ref<engine::Text>& ref : allTexts) {
        if (engine::Text* t = ref.Get()) {
            // Only the opacity is replaced, so each text keeps its own colour.
            engine::Color c = t->color();
            c.a = alpha;
            t->color(c);
        }
    }
}

void ItemUI::Exit() {
    ClearText();
    Item* item = activeItem.Get();
    if (item) {
        // Needed when the inspection skipped MoveToPosition for want of a camera: the target is
        // then still active from ShowItem.
        if (CameraTarget* target = item->targetObj.Get()) target->active = false;
    }
    if (state) state->LockedPosition(false);
    // A fade still running would bring the texts back after the exit.
    alphaTween_.Kill();
    alpha = 0;
    SetAlphaValues();
    ParkPanel();
    if (CameraQuad* q = quad.Get()) q->Draw(false);
    if (item) {
        // The pick-up actions run before the item is destroyed, so they can still use it.
        item->PickedUp();
        engine::Destroy(item->gameObject());
    }
    // With no active item, a step still due from an unfinished tween returns without effect.
    activeItem = nullptr;
    if (state) state->SetState(PlayerState::State::World);
    if (PauseMenuBehavior* menu = pauseMenu.Get()) menu->enabled(true);
}

void ItemUI::ClearText() {
    if (TypedText* t = descrptText.Get()) t->Clear();
    if (engine::Text* t = headerText.Get()) t->text("");
    if (engine::Text* t = nameText.Get()) t->text("");
}

ENGINE_FIELDS(ItemUI) {
    f.Field("state", &T::state);
    f.Field("pauseMenu", &T::pauseMenu);
    f.Field("nameText", &T::nameText);
    f.Field("headerText", &T::headerText);
    f.Field("descrptText", &T::descrptText);
    f.Field("exitBtn", &T::exitBtn);
    f.Field("textFadeDuration", &T::textFadeDuration).Unit("s").Min(0);
    f.Field("panel", &T::panel);
    f.Field("offscreenDirection", &T::offscreenDirection);
    f.Field("itemPosition", &T::itemPosition);
    f.Field("raiseTime", &T::raiseTime).Unit("s").Min(0);
    f.Field("moveTime", &T::moveTime).Unit("s").Min(0);
    f.Field("offscreenPos", &T::offscreenPos);
    f.Field("onScreenPos", &T::onScreenPos);
    f.Field("mainCam", &T::mainCam);
    f.Field("quad", &T::quad);
    f.Field("activeItem", &T::activeItem);
    f.Field("worldPosition", &T::worldPosition);
    f.Field("alpha", &T::alpha).Range(0, 1);
    f.Field("allTexts", &T::allTexts);
}

}  // namespace game
