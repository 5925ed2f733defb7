#include "game/services/QuorlRewardManager.h"

#include "engine/core/Fields.h"
#include "game/services/QuorlADManager.h"
#include "game/services/Quorl_KuoZhan.h"

namespace game {

engine::StaticValue<engine::Ref<QuorlRewardManager>> QuorlRewardManager::instance_{engine::Ref<QuorlRewardManager>()};
engine::StaticValue<QuorlRewardManager::RewardAction> QuorlRewardManager::rewardAction_{};

ENGINE_MESSAGES(QuorlRewardManager) {
    m.HostOp("RewardCallBack",
             static_cast<void (QuorlRewardManager::*)(const std::string&)>(&QuorlRewardManager::RewardCallBack));
}

QuorlRewardManager* QuorlRewardManager::instance() { return instance_.get().Get(); }

void QuorlRewardManager::Awake() {
    if (QuorlRewardManager* first = instance(); !first) {
        instance_ = engine::Ref<QuorlRewardManager>(*this);
    } else if (first != this) {
        // A copy on the first manager's own object must not take that object with it.
        if (&first->gameObject() == &gameObject()) engine::Destroy(this);
        else engine::Destroy(&gameObject());
    }
    engine::DontDestroyOnLoad(gameObject());
}

void QuorlRewardManager::Reset() {
    if (gameObject().name() != "Quorl_RewardManager") gameObject().name("Quorl_RewardManager");
    Quorl_KuoZhan::Zero(transform());
    engine::Log::Info("激励管理器已就绪");
}

void QuorlRewardManager::RewardCallBack() {
    // Taken out before it runs, so an action that asks for another video keeps that new request pending.
    RewardAction action = std::move(rewardAction_.get());
    rewardAction_ = RewardAction{};
    if (!action) return;
    if (action.owned && !action.owner) return;  // whoever asked for the reward is gone
    engine::Guarded(this, "rewardAction", action.fn);
}

void QuorlRewardManager::RewardCallBack(const std::string& /*value*/) { RewardCallBack(); }

void QuorlRewardManager::ShowVideoAD(const std::string& GameObjectName, const std::string& Method,
                                     const std::string& Value) {
    ShowAD("ShowVideo", GameObjectName, Method, Value);
}

void QuorlRewardManager::ShowAD(const std::string& ADName, const std::string& GameObjectName, const std::string& Method,
                                const std::string& Value) {
    QuorlADManager::ShowAD(ADName, GameObjectName, Method, Value);
}

void QuorlRewardManager::RequestVideo(RewardAction action) {
    rewardAction_ = std::move(action);
    QuorlRewardManager* manager = instance();
    if (!manager) {
        if (!engine::Runtime::Current()) return;
        manager = engine::SceneObject::Create("GameObject").AddComponent<QuorlRewardManager>();
        // Inside a build scope Awake comes later; the new manager is the instance all the same.
        if (!instance()) instance_ = engine::Ref<QuorlRewardManager>(*manager);
        manager->Reset();
    }
    ShowVideoAD(manager->gameObject().name(), "RewardCallBack", "");
}

ENGINE_FIELDS(QuorlRewardManager::RewardAction) {
    f.Field("owner", &T::owner);
    f.Field("owned", &T::owned);
}

ENGINE_FIELDS(QuorlRewardManager) {}

}  // namespace game
