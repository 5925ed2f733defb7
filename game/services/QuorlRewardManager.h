#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace game {

/// The scene object through which the host reports a watched rewarded video:
/// a request stores the action to run, asks the host for the video naming this
/// object as the callback target, and the host's "RewardCallBack" runs the action
/// once. At most one reward is pending; a new request replaces the old one.
class QuorlRewardManager : public engine::Behaviour {
    ENGINE_TYPE(QuorlRewardManager)
public:
    /// What to run on reward; an owned action is skipped once its owner is gone.
    struct RewardAction {
        std::function<void()> fn;
        engine::Ref<engine::Object> owner;
        bool owned = false;
        explicit operator bool() const { return static_cast<bool>(fn); }
    };

    /// The first manager created; nullptr before one exists or once it is gone.
    static QuorlRewardManager* instance();
    /// The pending reward, or none.
    static const RewardAction& rewardAction() { return rewardAction_.get(); }
    static void rewardAction(RewardAction action) { rewardAction_ = std::move(action); }

    void Awake() override;
    /// Preparation: names the object "Quorl_RewardManager" and puts it at the origin.
    void Reset() override;

    /// The host's callback: runs the pending action, if any, once.
    void RewardCallBack();
    /// The host's form of the callback; the value it carries is ignored.
    void RewardCallBack(const std::string& value);

    static void ShowVideoAD(const std::string& GameObjectName, const std::string& Method, const std::string& Value);
    static void ShowAD(const std::string& ADName, const std::string& GameObjectName, const std::string& Method,
                       const std::string& Value);

    /// Stores the action (replacing any pending one), makes the manager if there is
    /// none, and asks the host for "ShowVideo" with this object as the callback target.
    static void RequestVideo(RewardAction action);

private:
    static engine::StaticValue<engine::Ref<QuorlRewardManager>> instance_;
    static engine::StaticValue<RewardAction> rewardAction_;
};

}  // namespace game
