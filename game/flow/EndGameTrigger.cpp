#include "game/flow/EndGameTrigger.h"

#include "engine/core/Fields.h"
#include "game/flow/ScreenLinks.h"

namespace game {

void EndGameTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
    if (triggered_) return;
    triggered_ = true;
    StartRoutine(EndGame());
}

engine::Routine EndGameTrigger::EndGame() {
    co_await engine::WaitSeconds(delayLoad);
    engine::Ref<LoadFader> fader(ScreenLinks::UIFader());
    if (fader) {
        fader->FadeOut();
        // A fader destroyed meanwhile has nothing left to cover: go on.
        co_await engine::WaitUntil([fader] { return !fader || fader->IsFadedOut(); });
    } else {
        // The run still ends, only uncovered, rather than leaving the player stuck in the last level.
        engine::Log::Error(Describe() +
                           ": the user-interface root has no LoadFader; the end screen loads without a fade");
    }
    if (LevelManager* manager = ScreenLinks::Manager(Describe(), "LoadEndScreen")) manager->LoadEndScreen();
}

ENGINE_FIELDS(EndGameTrigger) { f.Field("delayLoad", &T::delayLoad); }

}  // namespace game
