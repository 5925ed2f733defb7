/*
 * Forwards a placement name to the host and turns a HostCallError into a log line, so the caller
 * carries on.
 */
#include "game/services/OV_ClickAD.h"

#include "engine/core/Fields.h"
#include "engine/host/Host.h"

namespace game {

void OV_ClickAD::ShowAD(const std::string& ADName) {
    try {
        engine::Host::Call(ADName);
    } catch (const engine::HostCallError&) {
        engine::Log::Info("接口：" + ADName + "没有实现。");
    }
}

void OV_ClickAD::OnPointerDown(engine::PointerEventData&) {}

ENGINE_FIELDS(OV_ClickAD) {}

}  // namespace game
