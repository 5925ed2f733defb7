#include "game/services/ADSS.h"

#include "engine/core/Fields.h"
#include "engine/host/Host.h"

namespace game {

engine::StaticValue<engine::Ref<ADSS>> ADSS::instance_{engine::Ref<ADSS>()};

ENGINE_MESSAGES(ADSS) {
    m.Op("ShowAD_Start", &ADSS::ShowAD_Start)
        .Op("ShowAD_Pause", &ADSS::ShowAD_Pause)
        .Op("ShowAD_Continue", &ADSS::ShowAD_Continue)
        .Op("ShowAD_Settings", &ADSS::ShowAD_Settings)
        .Op("ShowAD_ItemInfo", &ADSS::ShowAD_ItemInfo)
        .Op("ShowAD_Win", &ADSS::ShowAD_Win)
        .Op("ShowAD_Lose", &ADSS::ShowAD_Lose)
        .Op("GameExit", &ADSS::GameExit)
        .Op("ShowAD_DailyReward", &ADSS::ShowAD_DailyReward);
}

ADSS* ADSS::Instance() { return instance_.get().Get(); }

void ADSS::Awake() { instance_ = engine::Ref<ADSS>(*this); }

void ADSS::ShowAD(const std::string& ADName) {
    try {
        engine::Host::Call(ADName);
    } catch (...) {
        // Off the phone, or a placement the host lacks: the game goes on as if it had been shown.
    }
}

void ADSS::ShowAD_DailyReward() {
    ShowAD("ShowAD_DailyReward");
    EditorCallBack([this] { CallBackDaily_Reward(); });
}

void ADSS::EditorCallBack(std::function<void()> /*action*/) {}

void ADSS::DebugName(const std::string& /*str*/) {}

ENGINE_FIELDS(ADSS) {}

}  // namespace game
