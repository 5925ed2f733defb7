#include "game/flow/DeathScreenLoader.h"

#include "engine/core/Fields.h"
#include "game/flow/ScreenLinks.h"
#include "game/services/ADSS.h"

namespace game {

ENGINE_MESSAGES(DeathScreenLoader) {
    m.Op("Relive", &DeathScreenLoader::Relive).Op("FirstScene", &DeathScreenLoader::FirstScene);
}

void DeathScreenLoader::Start() {
    if (ADSS* ads = ADSS::Instance()) ads->ShowAD_Lose();
}

void DeathScreenLoader::Relive() {
    if (LevelManager* manager = ScreenLinks::Manager(Describe(), "LoadCurrentLevel")) manager->LoadCurrentLevel();
}

void DeathScreenLoader::FirstScene() {
    // The title scene brings its own root; the old one goes first so the new one can register.
    ScreenLinks::DestroyUIRoot();
    if (LevelManager* manager = ScreenLinks::Manager(Describe(), "LoadMainMenu")) manager->LoadMainMenu();
}

ENGINE_FIELDS(DeathScreenLoader) {}

}  // namespace game
