#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/effects/TypedText.h"

namespace game {

/// The on-screen prompt of the thing being looked at: its typed description
/// and the button hint beside it. Lives under the GameUIManager.
class InteractText : public engine::Behaviour {
    ENGINE_TYPE(InteractText)
public:
    /// Types out the prompt.
    engine::Ref<TypedText> descriptionText;
    /// The button hint, enabled while a prompt shows.
    engine::Ref<engine::Text> buttonPromptText;

    /// Clears the prompt, so none shows at level start.
    void Start() override;

    /// Enables the hint and types descrpt.
    void SetText(std::string descrpt);
    /// Disables the hint and empties the description.
    void ClearText();

private:
    void Missing(const char* field, const char* during) const;
};

}  // namespace game
