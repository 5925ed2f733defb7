/*
 * Passes a quit click on to ADSS; without an ADSS instance the click does nothing.
 */
#include "game/flow/QuitButton.h"

#include "engine/core/Fields.h"
#include "game/services/ADSS.h"

namespace game {

ENGINE_MESSAGES(QuitButton) { m.Op("Quit", &QuitButton::Quit); }

void QuitButton::Quit() {
    if (ADSS* ads = ADSS::Instance()) ads->GameExit();
}

QuitButton::~QuitButton() = default;

ENGINE_FIELDS(QuitButton) {}

}  // namespace game
