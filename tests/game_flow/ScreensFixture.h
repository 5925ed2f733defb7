#pragma once
// A small build of the game's scenes for the screen tests: a title with its
// play button, three levels (the last with the end-of-game trigger), the death
// screen, the end screen and a main menu that brings its own interface root.
// Every level scene carries a level manager and an interface root, as the
// shipped scenes do, so the game can start in any of them; later copies
// remove themselves.

#include <memory>
#include <string>
#include <vector>

#include "engine/host/Host.h"
#include "engine/host/HostActivity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/UI.h"
#include "game/core/GameUIManager.h"
#include "game/flow/DeathScreenLoader.h"
#include "game/flow/EndGameScreenUI.h"
#include "game/flow/EndGameTrigger.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadFader.h"
#include "game/flow/PlayButton.h"
#include "game/flow/QuitButton.h"

#include "GameTest.h"

namespace screens_test {

struct GameSetup {
    bool uiRootHasFader = true;
    float delayLoad = 0.5f;  ///< of the end-of-game trigger
    float closeTime = 1;     ///< of the end screen
};

class ScreensTest : public testing_support::GameTest {
protected:
    static constexpr float kFade = 0.2f;  // every fader's fadeDuration

    void SetUp() override {
        GameTest::SetUp();
        host = std::make_shared<engine::RecordingHost>();
        engine::Host::Use(host);
    }

    /// A fader over a black overlay under parent.
    static game::LoadFader& MakeFader(const std::string& name, engine::Transform* parent = nullptr) {
        engine::BuildScope scope;
        auto& obj = engine::CreateUIObject(name, parent);
        auto* image = obj.AddComponent<engine::Image>();
        image->color(engine::Color(0, 0, 0, 0));
        auto* fader = obj.AddComponent<game::LoadFader>();
        fader->loadImage = image;
        fader->fadeDuration = kFade;
        return *fader;
    }

    /// An interface root (canvas) named name, with its fader two levels down and inactive when asked.
    static game::GameUIManager& MakeUIRoot(const std::string& name, bool withFader, bool faderActive = true) {
        engine::BuildScope scope;
        auto& root = engine::CreateUIObject(name);
        root.AddComponent<engine::Canvas>();
        auto* ui = root.AddComponent<game::GameUIManager>();
        auto& panel = engine::CreateUIObject("Panel", &root.transform());
        if (withFader) MakeFader("Fader", &panel.transform()).gameObject().SetActive(faderActive);
        return *ui;
    }

    /// A button named name whose click runs op on target.
    template <typename T>
    static engine::Button& MakeButton(const std::string& name, T* target, void (T::*op)()) {
        auto& obj = engine::CreateUIObject(name);
        auto* button = obj.AddComponent<engine::Button>();
        button->onClick.Add(target, op);
        return *button;
    }

    static void Globals(const GameSetup& setup) {
        auto* m = engine::SceneObject::Create("LevelManager").AddComponent<game::LevelManager>();
        m->Levels = {"Level0", "Level1", "Level2"};
        m->mainMenuSceneName = "Menu";
        m->deathScreenSceneName = "Death";
        m->endScreenSceneName = "End";
        MakeUIRoot("UIRoot", setup.uiRootHasFader);
    }

    void BuildGame(GameSetup setup = {}) {
        using engine::SceneManager;
        using engine::SceneObject;
        SceneManager::AddToBuild("Title", [setup](engine::Scene) {
            Globals(setup);
            game::LoadFader& titleFader = MakeFader("TitleFader");
            auto* play = SceneObject::Create("Play").AddComponent<game::PlayButton>();
            play->mainMenuFader = titleFader;
            MakeButton("PlayButton", play, &game::PlayButton::Play);
        });
        for (const char* level : {"Level0", "Level1"})
            SceneManager::AddToBuild(level, [setup, level](engine::Scene) {
                Globals(setup);
                SceneObject::Create(std::string(level) + "_marker");
            });
        SceneManager::AddToBuild("Level2", [setup](engine::Scene) {
            Globals(setup);
            engine::BuildScope scope;
            auto& volume = SceneObject::Create("EndOfGame");
            volume.transform().position({0, 1, 5});
            auto* box = volume.AddComponent<engine::BoxCollider>();
            box->size({4, 2, 1});
            box->isTrigger(true);
            volume.AddComponent<game::EndGameTrigger>()->delayLoad = setup.delayLoad;
            auto& walker = SceneObject::Create("Player");
            walker.AddComponent<engine::CharacterController>()->center({0, 1, 0});
        });
        SceneManager::AddToBuild("Death", [](engine::Scene) {
            auto* death = SceneObject::Create("DeathScreen").AddComponent<game::DeathScreenLoader>();
            MakeButton("ReliveButton", death, &game::DeathScreenLoader::Relive);
            MakeButton("FirstSceneButton", death, &game::DeathScreenLoader::FirstScene);
        });
        SceneManager::AddToBuild("End", [setup](engine::Scene) {
            auto* end = SceneObject::Create("EndScreen").AddComponent<game::EndGameScreenUI>();
            end->closeTime = setup.closeTime;
            MakeButton("EnterGameButton", end, &game::EndGameScreenUI::EnterGame);
        });
        SceneManager::AddToBuild("Menu", [setup](engine::Scene) { MakeUIRoot("MenuUIRoot", setup.uiRootHasFader); });
    }

    /// Starts the game in scene; its first frame has run.
    game::LevelManager& Boot(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        Tick();
        game::LevelManager* m = game::LevelManager::Instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }

    /// Ticks until the manager is idle again.
    bool Settle(game::LevelManager& m) {
        Tick();
        return TickUntil([&] { return m.fullyLoaded(); }, 200);
    }

    static bool Loaded(const std::string& scene) { return engine::SceneManager::GetSceneByName(scene).isLoaded(); }

    static game::LoadFader* UIFader() {
        auto* root = engine::FindSceneObject("UIRoot");
        return root ? root->GetComponentInChildren<game::LoadFader>(true) : nullptr;
    }

    static engine::Button* FindButton(const std::string& name) {
        auto* obj = engine::FindSceneObject(name);
        return obj ? obj->GetComponent<engine::Button>() : nullptr;
    }

    int InfoCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : log().lines())
            if (line.type == engine::LogType::Info && line.text == text) ++n;
        return n;
    }

    bool HasError(const std::string& part) const {
        for (const auto& line : log().lines())
            if (line.type == engine::LogType::Error && line.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<engine::RecordingHost> host;
};

}  // namespace screens_test
