// Build index 1, the title: the level manager and the interface root come to
// life here and stay for the run; the play button fades out and starts level 1.
#include "content/Assets.h"
#include "content/Build.h"
#include "content/Scenes.h"
#include "game/effects/BlinkText.h"
#include "game/flow/PlayButton.h"
#include "game/flow/QuitButton.h"
#include "game/flow/ScreenLinks.h"
#include "game/services/ShowADOnPlay.h"

namespace content {

using namespace engine;

void BuildTitle(Scene) {
    BuildGameSystems();

    auto& title = ScreenCanvas("Title", 1, Color(0.02f, 0.02f, 0.02f, 1));
    UILabel("Name", &title.transform(), {0.5f, 0.75f}, {0, 0}, {1400, 200}, "CRAWLSPACE", 160);
    Text& press = UILabel("PressPlay", &title.transform(), {0.5f, 0.25f}, {0, 0}, {1000, 80}, "tap to descend", 48);
    auto* blink = press.gameObject().AddComponent<game::BlinkText>();
    blink->blinkText = Ref<Text>(press);
    blink->blinkNumber = 40;
    blink->blinkTime = 0.6f;

    Button& play = UIButton("PlayButton", &title.transform(), {0.5f, 0.45f}, {0, 0}, {420, 150}, "PLAY",
                            Color(0.35f, 0.05f, 0.05f, 1));
    auto* playButton = play.gameObject().AddComponent<game::PlayButton>();
    // The interface root's fader covers the screen before the first level comes in.
    if (game::LoadFader* fader = game::ScreenLinks::UIFader()) playButton->mainMenuFader = Ref<game::LoadFader>(*fader);
    play.onClick.Add(*playButton, "Play");
    Button& quit = UIButton("QuitButton", &title.transform(), {1, 0}, {-180, 90}, {260, 100}, "Quit");
    auto* quitButton = quit.gameObject().AddComponent<game::QuitButton>();
    quit.onClick.Add(*quitButton, "Quit");

    // Every button standing here asks for the play ad when pressed.
    SceneObject::Create("ShowADOnPlay").AddComponent<game::ShowADOnPlay>()->Reset();
}

}  // namespace content
