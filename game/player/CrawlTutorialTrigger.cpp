/*
 * Links a trigger volume to the interface's space button. Start looks up the hint text and the
 * button; entering shows the text and remembers who came in, and leaving undoes both. A click runs
 * SetTarget, which moves the remembered transform and uses a routine to give movement back after a
 * second. otherT connects the two sides: while it is empty, a click does nothing.
 */
#include "game/player/CrawlTutorialTrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "game/core/CreateMonoGO.h"
#include "game/core/GameUIManager.h"
#include "game/player/PlayerMovement.h"

namespace game {

ENGINE_MESSAGES(CrawlTutorialTrigger) { m.Op("SetTarget", &CrawlTutorialTrigger::SetTarget); }

void CrawlTutorialTrigger::Start() {
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui) return;  // no runtime
    txt = ui->GetComponentInChildren<CrawlTutorialText>(true);
    if (!txt)
        engine::Log::Error("CrawlTutorialTrigger on '" + name() +
                           "': no CrawlTutorialText under the interface root, so no hint shows");
    paxing = CreateMonoGO::FindChild<engine::Button>(&ui->transform(), "Button_Space");
    if (engine::Button* button = paxing.Get()) button->onClick.Add(this, &CrawlTutorialTrigger::SetTarget);
    else
        engine::Log::Error("CrawlTutorialTrigger on '" + name() +
                           "': no clickable \"Button_Space\" under the interface root, so clicks do nothing");
}

void CrawlTutorialTrigger::ShowText(bool show) {
    if (CrawlTutorialText* text = txt.Get()) text->gameObject().SetActive(show);
}

void CrawlTutorialTrigger::OnTriggerEnter(engine::Collider& other) {
    ShowText(true);
    otherT = &other.transform();
    if (engine::Button* button = paxing.Get()) button->onClick.Add(this, &CrawlTutorialTrigger::SetTarget);
}

// The remembered transform is compared first, so another collider leaving does not clear the one
// still inside.
void CrawlTutorialTrigger::OnTriggerExit(engine::Collider& other) {
    ShowText(false);
    // Once out, a click must not pull the player back here from wherever the pull button is pressed.
    if (otherT.Get() == &other.transform()) otherT = nullptr;
    if (engine::Button* button = paxing.Get()) button->onClick.Remove(this, &CrawlTutorialTrigger::SetTarget);
}

void CrawlTutorialTrigger::SetTarget() {
    engine::Transform* other = otherT.Get();
    if (!other) return;  // nobody inside
    if (PlayerMovement* movement = other->gameObject().GetComponent<PlayerMovement>()) {
        // Movement is switched off before the position is set, and the routine holds a Ref, so a
        // player destroyed during the wait is skipped when it ends.
        movement->enabled(false);
        StartRoutine(ResumeMovement(engine::Ref<engine::Behaviour>(*movement)));
    }
    other->position(target);
    if (!isShow) {
        GameUIManager* ui = GameUIManager::Instance();
        if (engine::Transform* panel = ui ? CreateMonoGO::FindChild(&ui->transform(), "Panel_Hint") : nullptr)
            panel->gameObject().SetActive(true);
        else engine::Log::Error("CrawlTutorialTrigger on '" + name() + "': no \"Panel_Hint\" under the interface root");
    }
    // Set whether or not the panel was found, so the panel is looked up on the first successful
    // move only.
    isShow = true;
}

engine::Routine CrawlTutorialTrigger::ResumeMovement(engine::Ref<engine::Behaviour> movement) {
    // Stopped early (the trigger unloaded within the second), the player must not stay frozen.
    struct Resume {
        engine::Ref<engine::Behaviour> movement;
        // Runs when the routine's frame is destroyed, after the wait or on an early stop, so one
        // piece of code covers both endings.
        ~Resume() {
            if (engine::Behaviour* b = movement.Get()) b->enabled(true);
        }
    } resume{movement};
    co_await engine::WaitSeconds(1);
}

ENGINE_FIELDS(CrawlTutorialTrigger) {
    f.Field("target", &T::target);
    f.Field("paxing", &T::paxing);
    f.Field("otherT", &T::otherT);
    f.Field("isShow", &T::isShow);
    f.Field("txt", &T::txt);
}

}  // namespace game
