#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/services/ADList.h"

namespace game {

/// The framework's gateway to the host activity: a generic sender in four
/// argument forms and one named sender per host placement, all static. A host
/// that cannot serve a call (off the phone, no such method) is logged and the
/// caller goes on.
class QuorlADManager : public engine::Behaviour {
    ENGINE_TYPE(QuorlADManager)
public:
    /// The first manager created; nullptr before one exists or once it is gone.
    static QuorlADManager* _instance();
    /// The button lists, loaded from the resource "btnManager" when the first manager is created.
    static std::shared_ptr<ADList> _ADList();

    void Awake() override;
    /// Preparation when the component is added in the editor.
    void Reset() override;

    static void ShowAD(const std::string& ADName);
    static void ShowAD(const std::string& ADName, const std::string& GameObjectName);
    static void ShowAD(const std::string& ADName, const std::string& GameObjectName, const std::string& Method);
    static void ShowAD(const std::string& ADName, const std::string& GameObjectName, const std::string& Method,
                       const std::string& Value);

    static void ShowTestNative() { ShowAD("ShowTestNative"); }
    static void ShowTestTable() { ShowAD("ShowTestChaPing"); }
    static void ShowADOnPlay() { ShowAD("ShowADOnPlay"); }
    static void ShowADOnAnyWhere() { ShowAD("ShowADOnAnyWhere"); }
    static void ShowADOnFinish() { ShowAD("ShowADOnFinish"); }
    static void ShowOPPO() { ShowAD("ShowOPPO"); }
    static void ShowVIVO() { ShowAD("ShowVIVO"); }
    static void ShowADOnStart() { ShowAD("ShowADOnStart"); }
    static void ShowADOnSetting() { ShowAD("ShowADOnSetting"); }
    static void ShowADOnPause() { ShowAD("ShowADOnPause"); }
    static void ShowADOnBack() { ShowAD("ShowADOnBack"); }
    static void OrrinExit() { ShowAD("OrrinExit"); }
    static void Show233() { ShowAD("Show233"); }
    static void ShowSanXing() { ShowAD("ShowSanXing"); }

    /// OPPO, then VIVO.
    static void ShowOV();
    /// A counted pair: counts calls under the stored setting Key and asks for OPPO
    /// then VIVO once the count passes clickNum, starting the count again.
    static void ShowOV(const std::string& Key, int clickNum);

    /// The host's "ShowVideo" with the callback object, method and value.
    static void ShowVideoAD(const std::string& GameObjectName, const std::string& Method, const std::string& Value);
    /// The rewarded-video request: action runs once when the host reports the reward.
    static void ShowVideo(std::function<void()> action);
    /// As ShowVideo(action), but the action is skipped if owner is gone by the time the reward comes.
    static void ShowVideo(engine::Object& owner, std::function<void()> action);

private:
    static engine::StaticValue<engine::Ref<QuorlADManager>> instance_;
    static engine::StaticValue<std::shared_ptr<ADList>> adList_;
};

}  // namespace game
