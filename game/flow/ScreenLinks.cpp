/*
 * Finds the objects that several screens share, checking that one exists before using a lookup
 * that could create it. UIFader and DestroyUIRoot both build on UIRoot, so they act on the same
 * root.
 */
#include "game/flow/ScreenLinks.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/SingletonBehaviour.h"

namespace game {

GameUIManager* ScreenLinks::UIRoot() {
    // The registered root wins even while inactive, which is why this search includes inactive
    // objects.
    for (GameUIManager* ui : engine::FindObjectsOfType<GameUIManager>(true))
        if (ui->IsRegisteredInstance()) return ui;
    // With an active root the lookup registers it; with none it would make one.
    if (engine::FindObjectOfType<GameUIManager>()) return GameUIManager::Instance();
    return nullptr;
}

LoadFader* ScreenLinks::UIFader() {
    GameUIManager* root = UIRoot();
    return root ? root->GetComponentInChildren<LoadFader>(true) : nullptr;
}

bool ScreenLinks::DestroyUIRoot() {
    GameUIManager* root = UIRoot();
    if (!root) return false;
    engine::Destroy(&root->gameObject());
    return true;
}

LevelManager* ScreenLinks::Manager(const std::string& who, const char* operation) {
    // Either test is enough: an instance already known, or an active manager found in the scenes.
    if (LevelManager::Instance() || engine::FindObjectOfType<LevelManager>())
        if (LevelManager* manager = SingletonBehaviour<LevelManager>::Instance()) return manager;
    engine::Log::Error(who + ": no LevelManager in the loaded scenes, so " + operation + " cannot run");
    return nullptr;
}

}  // namespace game
