/*
 * Starts the next level the first time a collider enters. With turnOffFlashLight set and a
 * FlashLight found on the entering object or its children, the load is handed to a routine that
 * wraps it in a power cut; otherwise the trigger asks the manager directly. Both ways end in
 * LevelManager::LoadNextLevel, which refuses when busy or past the last level.
 */
#include "game/flow/LevelLoadTrigger.h"

#include "engine/core/Fields.h"
#include "game/flow/LevelManager.h"

namespace game {

void LevelLoadTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::Log::Info("enter");
    if (triggered_) return;
    engine::Log::Info("enter111");
    // Set before the load is requested, so colliders that enter later, or while it runs, are
    // ignored.
    triggered_ = true;
    if (turnOffFlashLight) {
        engine::SceneObject& entering = other.gameObject();
        FlashLight* light = entering.GetComponent<FlashLight>();
        if (!light) light = entering.GetComponentInChildren<FlashLight>();
        if (light) {
            light->StartRoutine(FlashLightTransition(engine::Ref<FlashLight>(*light)));
            return;
        }
        LoadNext("enter222");
        return;
    }
    LoadNext("enter333");
}

void LevelLoadTrigger::LoadNext(const char* logLine) {
    LevelManager* manager = LevelManager::Instance();
    if (!manager) {
        engine::Log::Error("LevelLoadTrigger on '" + name() +
                           "': no LevelManager is registered, so the next level cannot load");
        return;
    }
    manager->LoadNextLevel();
    engine::Log::Info(logLine);
}

engine::Routine LevelLoadTrigger::FlashLightTransition(engine::Ref<FlashLight> light) {
    light->SetPower(false, true);
    engine::Log::Info("enter444");
    engine::Log::Info("enter555");
    engine::Log::Info("enter666");
    engine::Log::Info("enter777");
    if (LevelManager* found = engine::FindObjectOfType<LevelManager>()) found->LoadNextLevel();
    else
        engine::Log::Error("FlashLight on '" + light->name() +
                           "': no LevelManager in the loaded scenes, so the next level cannot load");
    // Without a manager there is nothing to wait for: the light comes back at once.
    co_await engine::WaitUntil([] {
        // A load that starts clears fullyLoaded before LoadNextLevel returns, so the wait cannot
        // pass on the old level's value. With no next level the flag is left as it was.
        LevelManager* manager = LevelManager::Instance();
        return !manager || manager->fullyLoaded();
    });
    engine::Log::Info("enter888");
    // The routine runs on the flashlight, so it is alive here.
    light->SetPower(true, true);
}

ENGINE_FIELDS(LevelLoadTrigger) { f.Field("turnOffFlashLight", &T::turnOffFlashLight); }

}  // namespace game
