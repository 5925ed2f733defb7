/*
 * Moves the game between scenes, one load at a time. Each public Load method first asks Busy, then
 * passes a scene name to BeginLoad, which raises the loading flags and starts LoadRoutine; that
 * routine loads the new scene, unloads the old one, fires OnLevelLoaded and lowers the flags. A
 * change of level index is made before the load, so the earlier index travels along and is put
 * back on failure. Start has to run first, since it registers the manager and notes the active
 * scene, which the first load unloads.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "game/core/CreateMonoGO.h"
#include "game/services/ADSS.h"

namespace game {

engine::StaticValue<engine::Ref<LevelManager>> LevelManager::instance_{engine::Ref<LevelManager>()};

ENGINE_MESSAGES(LevelManager) {
    m.Op("LoadFirstLevel", &LevelManager::LoadFirstLevel)
        .Op("LoadNextLevel", &LevelManager::LoadNextLevel)
        .Op("LoadCurrentLevel", &LevelManager::LoadCurrentLevel)
        .Op("LoadMainMenu", &LevelManager::LoadMainMenu)
        .Op("LoadDeathScreen", &LevelManager::LoadDeathScreen)
        .Op("LoadEndScreen", &LevelManager::LoadEndScreen);
}

LevelManager* LevelManager::Instance() {
    LevelManager* m = instance_.get().Get();
    // A manager already marked for destruction counts as gone, even while the reference still
    // finds it.
    return m && !m->IsDestroyPending() ? m : nullptr;
}

void LevelManager::Start() {
    CreateMonoGO::Create<ADSS>();
    if (LevelManager* registered = Instance(); registered && registered != this) {
        engine::Destroy(this);  // the registered manager carries on
        return;
    }
    instance_ = engine::Ref<LevelManager>(*this);
    engine::DontDestroyOnLoad(gameObject());

    currentSceneName_ = engine::SceneManager::GetActiveScene().name();
    // Lets the game start directly in any level.
    auto it = std::find(Levels.begin(), Levels.end(), currentSceneName_);
    // With Levels A, B, C and C active, the index becomes 2; a scene outside the list leaves it
    // unchanged.
    if (it != Levels.end()) currentLevel_ = static_cast<int>(it - Levels.begin());
    if (!loading_) fullyLoaded_ = true;
}

void LevelManager::OnDestroy() {
    // A duplicate that Start destroyed gets here too and must not clear the registered manager's
    // entry.
    if (instance_.get().Get() == this) instance_ = engine::Ref<LevelManager>();
}

const std::string* LevelManager::LevelAt(const char* operation, int index) const {
    if (index >= 0 && index < static_cast<int>(Levels.size())) return &Levels[static_cast<std::size_t>(index)];
    engine::Log::Error(Describe() + ": " + operation + " needs level " + std::to_string(index) + " but Levels has " +
                       std::to_string(Levels.size()) + " entries; nothing loads");
    return nullptr;
}

bool LevelManager::Busy(const char* operation) const {
    if (!loading_) return false;
    engine::Log::Warning(Describe() + ": " + operation + " refused: the load of '" + loadingScene_ +
                         "' is still in progress");
    return true;
}

void LevelManager::LoadFirstLevel() {
    if (Busy("LoadFirstLevel")) return;
    const std::string* scene = LevelAt("LoadFirstLevel", 0);
    if (!scene) return;
    int before = currentLevel_;
    currentLevel_ = 0;
    BeginLoad(*scene, before);
}

void LevelManager::LoadNextLevel() {
    if (Busy("LoadNextLevel")) return;
    // With three levels and currentLevel_ at 2 this asks for index 3, gets null, and the index
    // stays 2.
    const std::string* scene = LevelAt("LoadNextLevel", currentLevel_ + 1);
    if (!scene) return;
    int before = currentLevel_;
    ++currentLevel_;
    BeginLoad(*scene, before);
}

void LevelManager::LoadCurrentLevel() {
    if (Busy("LoadCurrentLevel")) return;
    // The index does not move here, nor for the menu, death and end screens, which is how the
    // level of death can still be found from the death screen.
    if (const std::string* scene = LevelAt("LoadCurrentLevel", currentLevel_)) BeginLoad(*scene, currentLevel_);
}

void LevelManager::LoadMainMenu() {
    if (!Busy("LoadMainMenu")) BeginLoad(mainMenuSceneName, currentLevel_);
}

void LevelManager::LoadDeathScreen() {
    // A refused or failed load keeps the level running, so the run is not over.
    if (!Busy("LoadDeathScreen") && BeginLoad(deathScreenSceneName, currentLevel_)) OnReset.Invoke();
}

void LevelManager::LoadEndScreen() {
    // OnReset fires once the load is under way, so its handlers find the manager busy and a load
    // they ask for is refused.
    if (!Busy("LoadEndScreen") && BeginLoad(endScreenSceneName, currentLevel_)) OnReset.Invoke();
}

bool LevelManager::BeginLoad(const std::string& sceneToLoad, int levelBefore) {
    // Both flags are set before StartRoutine, because the routine can fail inside that call and
    // reset them; set afterwards, they would leave the manager busy.
    fullyLoaded_ = false;
    loading_ = true;
    loadingScene_ = sceneToLoad;
    if (!StartRoutine(LoadRoutine(sceneToLoad, currentSceneName_, levelBefore))) {
        // Refused (an inactive object): the routine never ran, so nothing changed.
        loading_ = false;
        fullyLoaded_ = true;
        currentLevel_ = levelBefore;
    }
    // A load that failed at once has already put everything back.
    return loading_;
}

// The names are taken by value: the routine lives on across frames, while the caller's strings
// belong to the manager and may change.
engine::Routine LevelManager::LoadRoutine(std::string sceneToLoad, std::string sceneToUnload, int levelBefore) {
    // A routine stopped midway (its object deactivated or destroyed) must not leave the manager busy for good.
    struct Release {
        engine::Ref<LevelManager> self;
        ~Release() {
            // After a normal finish loading_ is already false and this does nothing.
            if (LevelManager* m = self.Get(); m && m->loading_) {
                m->loading_ = false;
                m->fullyLoaded_ = true;
            }
        }
    } release{engine::Ref<LevelManager>(*this)};

    auto load = engine::SceneManager::LoadSceneAsync(sceneToLoad, engine::LoadSceneMode::Additive);
    // Tested at the end of each frame, so a step that finishes in a frame is seen in that frame.
    while (load && !load->isDone()) co_await engine::EndOfFrame{};
    if (!load || load->failed()) {
        engine::Log::Error(Describe() + ": scene '" + sceneToLoad + "' could not be loaded; staying in '" +
                           currentSceneName_ + "'");
        currentLevel_ = levelBefore;
        co_return;  // Release puts fullyLoaded back
    }
    engine::Log::Info("finished load");

    // The old scene goes only after the new one is in, so a failed load still leaves a scene to
    // stay in.
    auto unload = engine::SceneManager::UnloadSceneAsync(sceneToUnload);
    while (unload && !unload->isDone()) co_await engine::EndOfFrame{};
    if (!unload || unload->failed())
        engine::Log::Error(Describe() + ": scene '" + sceneToUnload + "' could not be unloaded; '" + sceneToLoad +
                           "' is loaded beside it");
    else engine::Log::Info("finished unload");

    // Handlers run while loading_ is still set, so a load requested from one is refused as busy.
    OnLevelLoaded.Invoke();
    loading_ = false;
    fullyLoaded_ = true;
    currentSceneName_ = sceneToLoad;
}

std::string LevelManager::Describe() const { return "LevelManager on '" + name() + "'"; }

ENGINE_FIELDS(LevelManager) {
    f.Field("OnReset", &T::OnReset);
    f.Field("OnLevelLoaded", &T::OnLevelLoaded);
    f.Field("Levels", &T::Levels);
    f.Field("mainMenuSceneName", &T::mainMenuSceneName);
    f.Field("endScreenSceneName", &T::endScreenSceneName);
    f.Field("deathScreenSceneName", &T::deathScreenSceneName);
}

}  // namespace game
