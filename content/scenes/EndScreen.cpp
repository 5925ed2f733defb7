// The end screen: the win placement, a fade in, and a way back to the title.
#include "content/Build.h"
#include "content/Scenes.h"
#include "game/flow/EndGameScreenUI.h"
#include "game/services/ClickAD.h"
#include "game/services/ShowADOnFinish.h"

namespace content {

using namespace engine;

void BuildEndScreen(Scene) {
    auto& screen = ScreenCanvas("EndScreen", 2, Color(0.8f, 0.78f, 0.7f, 1));
    UILabel("Caption", &screen.transform(), {0.5f, 0.7f}, {0, 0}, {1400, 200}, "You made it out", 120);
    auto* ui = screen.AddComponent<game::EndGameScreenUI>();
    ui->closeTime = 2;
    Button& again = UIButton("PlayAgain", &screen.transform(), {0.5f, 0.35f}, {0, 0}, {420, 140}, "Title");
    again.onClick.Add(*ui, "EnterGame");
    auto* ad = again.gameObject().AddComponent<game::ClickAD>();
    ad->_adtype = game::ADClass::ShowOV;
    ad->弹出广告的点击次数 = 2;
    SceneObject::Create("ShowADOnFinish").AddComponent<game::ShowADOnFinish>();
}

}  // namespace content
