// The death screen: it asks for the lose placement; "Relive" loads the level of
// death afresh, "Title" goes back to the start. A video icon offers the reward.
#include "content/Build.h"
#include "content/Scenes.h"
#include "game/flow/DeathScreenLoader.h"
#include "game/services/OV_ClickAD.h"
#include "game/services/PlayVideoIcon.h"
#include "game/services/ShowADOnAnyWhere.h"

namespace content {

using namespace engine;

void BuildDeathScreen(Scene) {
    auto& screen = ScreenCanvas("DeathScreen", 2, Color(0.15f, 0, 0, 0.9f));
    UILabel("Caption", &screen.transform(), {0.5f, 0.7f}, {0, 0}, {1400, 200}, "YOU DIED", 140);
    auto* loader = screen.AddComponent<game::DeathScreenLoader>();
    Button& relive = UIButton("Relive", &screen.transform(), {0.5f, 0.42f}, {0, 0}, {420, 140}, "Relive");
    relive.onClick.Add(*loader, "Relive");
    Button& title = UIButton("BackToTitle", &screen.transform(), {0.5f, 0.25f}, {0, 0}, {420, 110}, "Title");
    title.onClick.Add(*loader, "FirstScene");
    title.gameObject().AddComponent<game::OV_ClickAD>();

    auto& videoIcon = UIElement("VideoIcon", &relive.transform(), {1, 1}, {1, 1}, {0, 0}, {60, 60});
    UIImage("Icon", &videoIcon.transform(), {0.5f, 0.5f}, {0, 0}, {60, 60}, Color(1, 0.8f, 0.1f, 1));
    videoIcon.AddComponent<game::PlayVideoIcon>()->Reset();

    SceneObject::Create("ShowADOnAnyWhere").AddComponent<game::ShowADOnAnyWhere>()->Reset();
}

}  // namespace content
