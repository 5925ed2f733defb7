#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace game {

/// The game's ad placements: each moment of play at which the publisher may show
/// an advertisement calls one operation, which asks the host activity for the
/// placement of the same name. Nothing waits for an answer.
class ADSS : public engine::Behaviour {
    ENGINE_TYPE(ADSS)
public:
    /// The component most recently created; never cleared.
    static ADSS* Instance();

    void Awake() override;

    /// Calls the host method named ADName with no arguments; every failure is dropped silently.
    void ShowAD(const std::string& ADName);

    void ShowAD_Start() { ShowAD("ShowAD_Start"); }
    void ShowAD_Pause() { ShowAD("ShowAD_Pause"); }
    void ShowAD_Continue() { ShowAD("ShowAD_Continue"); }
    void ShowAD_Settings() { ShowAD("ShowAD_Settings"); }
    void ShowAD_ItemInfo() { ShowAD("ShowAD_ItemInfo"); }
    void ShowAD_Win() { ShowAD("ShowAD_Win"); }
    void ShowAD_Lose() { ShowAD("ShowAD_Lose"); }
    void GameExit() { ShowAD("GameExit"); }
    void ShowAD_DailyReward();

    /// Does nothing: the action it is given is not run.
    void EditorCallBack(std::function<void()> action);
    void CallBackDaily_Reward() {}
    void DebugName(const std::string& str);

private:
    static engine::StaticValue<engine::Ref<ADSS>> instance_;
};

}  // namespace game
