#include "content/Scenes.h"

#include <memory>

#include "content/Assets.h"
#include "content/Pictures.h"
#include "content/SceneFiles.h"
#include "engine/navigation/NavMesh.h"
#include "game/services/ADList.h"

namespace content {

using namespace engine;

namespace {

/// The ad-button lists ("btnManager"): which placement each named button asks for.
std::shared_ptr<game::ADList> ButtonLists() {
    auto lists = std::make_shared<game::ADList>();
    lists->List(game::ADType::游戏操作的按钮).Add("PlayButton");
    lists->List(game::ADType::OV都弹广告按钮).Add("Relive");
    lists->List(game::ADType::测试插屏的按钮).Add("PlayAgain");
    // The controls of play never ask for an ad.
    for (const char* name :
         {"Button_E", "Button_F", "Button_Space", "Button_Pause", "Exit", "Resume", "Settings", "Back", "Quit", "Stay",
          "Leave", "StartButton", "InfoClose", "Confirm", "Button", "BGM_Toggle"})
        lists->List(game::ADType::不接广告的按钮).Add(name);
    return lists;
}

}  // namespace

void RegisterScenes() {
    MakeAssets();
    Resources::Register("btnManager", ButtonLists());
    RegisterPictures();
    // Crawlers fit under the crawl passages' ceilings (1.3 m), so agents need only a metre.
    NavMeshSettings nav = NavMesh::settings();
    nav.agentHeight = 1.0f;
    NavMesh::settings(nav);

    RegisterSceneFiles();
}

}  // namespace content
