#include "game/interaction/Interacter.h"

#include "engine/core/Fields.h"
#include "game/core/CreateMonoGO.h"
#include "game/core/GameUIManager.h"
#include "game/interaction/Interactable.h"

namespace game {

ENGINE_MESSAGES(Interacter) { m.Op("ClearInteraction", &Interacter::ClearInteraction); }

void Interacter::Start() {
    GameUIManager* ui = GameUIManager::Instance();
    interactText = ui ? ui->GetComponentInChildren<InteractText>(true) : nullptr;
    if (!interactText)
        engine::Log::Error("Interacter on '" + name() +
                           "': no InteractText under the GameUIManager, so no prompt is shown");
}

bool Interacter::UseRequestedThisFrame() {
    if (engine::Input::GetKeyDown(engine::KeyCode::E)) return true;
    // Any new touch counts: the player taps the button while another finger holds the movement stick.
    bool pressed = engine::Input::GetMouseButtonDown(0);
    for (const engine::Touch& t : engine::Input::touches()) pressed = pressed || t.phase == engine::TouchPhase::Began;
    return pressed && CreateMonoGO::EventSystemCurrentObj() == "Button_E";
}

void Interacter::ShowButton(bool show) {
    if (JoyUI* panel = joyUI.Get()) panel->EGO(show);
}

void Interacter::Update() {
    engine::RaycastHit hit;
    engine::Physics::Raycast(transform().position(), transform().forward(), hit, interactRadius, interactMask);
    engine::Collider* collider = hit.collider.Get();
    if (!collider) {
        ShowButton(false);
        ClearInteraction();
        return;
    }
    Interactable* target = collider->GetComponent<Interactable>();
    if (!target) {
        // A wall in the mask hides the prompt; the button stays as it was.
        ClearInteraction();
        return;
    }
    PointAt(*target);
}

void Interacter::PointAt(Interactable& target) {
    // Only the idle-to-pointing step sets the prompt, so sliding onto a neighbour keeps the first one's text.
    if (!interacting) {
        ShowButton(true);
        if (InteractText* prompt = interactText.Get()) prompt->SetText(target.InteractText());
    }
    interacting = true;
    if (!UseRequestedThisFrame()) return;
    // Half a prompt is not an offer yet. Without a prompt there is nothing to wait for.
    InteractText* prompt = interactText.Get();
    TypedText* typed = prompt ? prompt->descriptionText.Get() : nullptr;
    if (typed && typed->isTyping()) return;
    target.Interact();
    ShowButton(false);
}

void Interacter::ClearInteraction() {
    if (interacting) {
        if (InteractText* prompt = interactText.Get()) prompt->ClearText();
    }
    interacting = false;
}

ENGINE_FIELDS(Interacter) {
    f.Field("joyUI", &T::joyUI);
    f.Field("interactMask", &T::interactMask);
    f.Field("interactRadius", &T::interactRadius);
    f.Field("interactText", &T::interactText);
    f.Field("interacting", &T::interacting);
}

}  // namespace game
