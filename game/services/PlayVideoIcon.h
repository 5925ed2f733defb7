#pragma once

#include "engine/core/Engine.h"

namespace game {

/// The switch of the reward-video icon (true shows it).
using PlayerVideoIconEvent = engine::Event<bool>;

/// Shows or hides a reward-video icon (its first child) whenever
/// ShowPlayerVideoIcon is raised; the icon starts hidden.
class PlayVideoIcon : public engine::Behaviour {
    ENGINE_TYPE(PlayVideoIcon)
public:
    /// Every enabled icon switch listens here.
    static PlayerVideoIconEvent& ShowPlayerVideoIcon() { return showIcon_.get(); }
    /// Raises ShowPlayerVideoIcon with type, if anything listens.
    static void ShowVideoIcon(bool type);

    engine::Ref<engine::SceneObject> _chi;  ///< The icon.

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    /// Preparation: names the object "Quorl_PlayVideoIconManager" and takes its first child as the icon.
    void Reset() override;

private:
    void SetIcon(bool type);

    static engine::StaticObject<PlayerVideoIconEvent> showIcon_;
};

}  // namespace game
