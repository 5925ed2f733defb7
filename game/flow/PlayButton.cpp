#include "game/flow/PlayButton.h"

#include "engine/core/Fields.h"
#include "game/flow/ScreenLinks.h"
#include "game/services/ADSS.h"

namespace game {

ENGINE_MESSAGES(PlayButton) { m.Op("Play", &PlayButton::Play); }

void PlayButton::Play() {
    if (loaded_) return;
    if (ADSS* ads = ADSS::Instance()) ads->ShowAD_Start();
    loaded_ = true;
    StartRoutine(SmoothLoad());
}

engine::Routine PlayButton::SmoothLoad() {
    engine::Log::Info("fading");
    engine::Ref<LoadFader> fader = mainMenuFader;
    if (fader) {
        fader->FadeOut();
        // A fader destroyed meanwhile has nothing left to cover: go on.
        co_await engine::WaitUntil([fader] { return !fader || fader->IsFadedOut(); });
    } else {
        // Without its fader the title still leads into the game, only uncovered.
        engine::Log::Error("PlayButton on '" + name() +
                           "': no mainMenuFader is set; the first level loads without a fade");
    }
    if (LevelManager* manager = ScreenLinks::Manager("PlayButton on '" + name() + "'", "LoadFirstLevel"))
        manager->LoadFirstLevel();
}

PlayButton::~PlayButton() = default;

ENGINE_FIELDS(PlayButton) { f.Field("mainMenuFader", &T::mainMenuFader); }

}  // namespace game
