#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace game {

/// Knows the level list and moves the game from scene to scene: each load
/// brings the new scene in additively beside the current one, waits for it,
/// then unloads the old one, so persistent objects live on throughout.
///
/// Misuse fails softly: a scene that cannot be loaded is a logged error and the
/// current level stays; LoadNextLevel past the last level is a logged error;
/// a load requested while one is in progress is refused with a warning.
class LevelManager : public engine::Behaviour {
    ENGINE_TYPE(LevelManager)
public:
    /// The registered manager; nullptr before one has started (and once it is gone).
    static LevelManager* Instance();

    /// Fired when the death screen or the end screen is requested: the run is over.
    engine::Event<> OnReset;
    /// Fired when a load has completed (new scene in, old scene out), before fullyLoaded turns true.
    engine::Event<> OnLevelLoaded;

    /// Scene names of the levels, in play order.
    std::vector<std::string> Levels;
    std::string mainMenuSceneName;
    std::string endScreenSceneName;
    std::string deathScreenSceneName;

    /// True when no load is in progress (from the manager's start-up on).
    bool fullyLoaded() const { return fullyLoaded_; }
    /// Index into Levels of the level being played.
    int currentLevel() const { return currentLevel_; }
    /// The scene loaded now, which the next load unloads.
    const std::string& currentSceneName() const { return currentSceneName_; }

    void Start() override;
    void OnDestroy() override;

    void LoadFirstLevel();
    void LoadNextLevel();
    void LoadCurrentLevel();
    void LoadMainMenu();
    void LoadDeathScreen();
    void LoadEndScreen();

private:
    /// Whether a load is in progress; then the operation is refused with a warning.
    bool Busy(const char* operation) const;
    /// Starts the load routine; false when it could not start or failed at once.
    bool BeginLoad(const std::string& sceneToLoad, int levelBefore);
    /// The level entry at index, or a logged error naming the operation.
    const std::string* LevelAt(const char* operation, int index) const;
    engine::Routine LoadRoutine(std::string sceneToLoad, std::string sceneToUnload, int levelBefore);
    std::string Describe() const;

    static engine::StaticValue<engine::Ref<LevelManager>> instance_;

    bool fullyLoaded_ = false;
    int currentLevel_ = 0;
    std::string currentSceneName_;
    bool loading_ = false;
    std::string loadingScene_;
};

}  // namespace game
