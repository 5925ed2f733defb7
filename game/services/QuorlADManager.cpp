/*
 * Turns named ad requests into host calls. The static ShowAD overloads pass their arguments to one
 * Send helper, which logs a call the host cannot serve, so callers go on either way. Those senders
 * need no manager object; Awake only claims the single instance and loads the button lists.
 * Rewarded requests with an action take another path, through QuorlRewardManager, which keeps the
 * action until the host calls back.
 */
#include "game/services/QuorlADManager.h"

#include "engine/core/Fields.h"
#include "engine/host/Host.h"
#include "game/services/QuorlRewardManager.h"
#include "game/services/ShowADManager.h"

namespace game {

engine::StaticValue<engine::Ref<QuorlADManager>> QuorlADManager::instance_{engine::Ref<QuorlADManager>()};
engine::StaticValue<std::shared_ptr<ADList>> QuorlADManager::adList_{nullptr};

namespace {

/// Calls the host; a call it cannot serve is logged as the framework's "not implemented" line.
template <typename... Args>
void Send(const std::string& ADName, const char* signature, const Args&... args) {
    // Only HostCallError is absorbed; any other exception still reaches the caller. signature goes
    // into the log line alone, not to the host.
    try {
        engine::Host::Call(ADName, args...);
    } catch (const engine::HostCallError&) {
        engine::Log::Info("接口：" + ADName + signature + "没有实现");
    }
}

}  // namespace

QuorlADManager* QuorlADManager::_instance() { return instance_.get().Get(); }

std::shared_ptr<ADList> QuorlADManager::_ADList() { return adList_.get(); }

void QuorlADManager::Awake() {
    // Once the first manager is gone its reference reads as null, so the next to wake takes its
    // place and loads the list again.
    if (QuorlADManager* first = _instance(); first && first != this) {
        // A copy on the first manager's own object must not take that object with it.
        if (&first->gameObject() == &gameObject()) engine::Destroy(this);
        else engine::Destroy(&gameObject());
        return;
    }
    instance_ = engine::Ref<QuorlADManager>(*this);
    adList_ = engine::Resources::Load<ADList>("btnManager");
}

void QuorlADManager::Reset() {
    engine::Log::Info("广告管理器已就绪");
    if (!GetComponent<ShowADManager>()) gameObject().AddComponent<ShowADManager>();
}

void QuorlADManager::ShowAD(const std::string& ADName) { Send(ADName, "()"); }

void QuorlADManager::ShowAD(const std::string& ADName, const std::string& GameObjectName) {
    Send(ADName, "(String GameObjectName)", GameObjectName);
}

void QuorlADManager::ShowAD(const std::string& ADName, const std::string& GameObjectName, const std::string& Method) {
    Send(ADName, "(String GameObjectName,String Method)", GameObjectName, Method);
}

void QuorlADManager::ShowAD(const std::string& ADName, const std::string& GameObjectName, const std::string& Method,
                            const std::string& Value) {
    Send(ADName, "(String GameObjectName,String Method,String CallbackValue)", GameObjectName, Method, Value);
}

void QuorlADManager::ShowOV() {
    ShowOPPO();
    ShowVIVO();
}

void QuorlADManager::ShowOV(const std::string& Key, int clickNum) {
    int count = engine::Settings::GetInt(Key, 0) + 1;
    engine::Settings::SetInt(Key, count);
    // With clickNum 2, calls one and two store 1 and 2; the third reaches 3, stores 0 and asks for
    // both ads.
    if (count > clickNum) {
        engine::Settings::SetInt(Key, 0);
        ShowOPPO();
        ShowVIVO();
    }
    // Written at once: a phone app is often killed rather than closed.
    engine::Settings::Save();
}

void QuorlADManager::ShowVideoAD(const std::string& GameObjectName, const std::string& Method,
                                 const std::string& Value) {
    ShowAD("ShowVideo", GameObjectName, Method, Value);
}

void QuorlADManager::ShowVideo(std::function<void()> action) {
    QuorlRewardManager::RequestVideo(QuorlRewardManager::RewardAction{std::move(action), {}, false});
}

void QuorlADManager::ShowVideo(engine::Object& owner, std::function<void()> action) {
    // The true marks the action as owned: RewardCallBack then tells a vanished owner from an
    // action that never had one.
    QuorlRewardManager::RequestVideo(
        QuorlRewardManager::RewardAction{std::move(action), engine::Ref<engine::Object>(owner), true});
}

ENGINE_FIELDS(QuorlADManager) {}

}  // namespace game
