/*
 * Shows and clears an interaction prompt made of two parts: a button hint that is enabled or
 * disabled, and a typed description that receives the text. Start begins from the cleared state.
 * Each call checks the two parts separately, so if one is not set an error is logged and the other
 * still changes.
 */
#include "game/interaction/InteractText.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(InteractText) { m.Op("SetText", &InteractText::SetText).Op("ClearText", &InteractText::ClearText); }

void InteractText::Start() { ClearText(); }

void InteractText::SetText(std::string descrpt) {
    if (engine::Text* hint = buttonPromptText.Get()) hint->enabled(true);
    else Missing("buttonPromptText", "showing a prompt");
    // The parameter is this call's own copy, so its text can be moved on.
    if (TypedText* typed = descriptionText.Get()) typed->SetText(std::move(descrpt));
    else Missing("descriptionText", "showing a prompt");
}

void InteractText::ClearText() {
    if (engine::Text* hint = buttonPromptText.Get()) hint->enabled(false);
    else Missing("buttonPromptText", "clearing the prompt");
    if (TypedText* typed = descriptionText.Get()) typed->Clear();
    else Missing("descriptionText", "clearing the prompt");
}

void InteractText::Missing(const char* field, const char* during) const {
    engine::Log::Error("InteractText on '" + name() + "': no " + field + " is set (" + during + ")");
}

ENGINE_FIELDS(InteractText) {
    f.Field("descriptionText", &T::descriptionText);
    f.Field("buttonPromptText", &T::buttonPromptText);
}

}  // namespace game
