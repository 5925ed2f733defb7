/*
 * Leads from the title into the first level: a click starts a routine that shows the start
 * placement, waits for the fade-out, then loads. The other component fades in when it starts. Both
 * reach the fader through the interface manager and skip the fade without one.
 */
#include "content/DemoComponents.h"

#include "engine/ui/UI.h"
#include "game/core/GameUIManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadFader.h"
#include "game/services/ADSS.h"

namespace content {

using namespace engine;

namespace {
game::LoadFader* UIFader() {
    game::GameUIManager* ui = game::GameUIManager::Instance();
    return ui ? ui->GetComponentInChildren<game::LoadFader>(true) : nullptr;
}
}  // namespace

void DemoPlayButton::Start() {
    if (auto* button = GetComponent<Button>()) button->onClick.Add(this, &DemoPlayButton::Play);
}

void DemoPlayButton::Play() {
    // The flag is never cleared, so further clicks during the fade cannot start a second load.
    if (started_) return;
    started_ = true;
    StartRoutine(PlayRoutine());
}

Routine DemoPlayButton::PlayRoutine() {
    if (game::ADSS* ads = game::ADSS::Instance()) ads->ShowAD_Start();
    Ref<game::LoadFader> fader(UIFader());
    if (fader) {
        fader->FadeOut();
        // Testing the reference again on each check ends the wait if the fader goes away mid-fade.
        co_await WaitUntil([fader] { return !fader || fader->IsFadedOut(); });
    }
    if (game::LevelManager* manager = game::LevelManager::Instance()) manager->LoadFirstLevel();
    else Log::Error("DemoPlayButton: no level manager to start the first level");
}

void FadeInOnStart::Start() {
    if (game::LoadFader* fader = UIFader()) fader->FadeIn();
}

ENGINE_MESSAGES(DemoPlayButton) { m.Op("Play", &DemoPlayButton::Play); }

}  // namespace content
