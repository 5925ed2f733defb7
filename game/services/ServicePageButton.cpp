/*
 * Lets the host decide whether a service-page button stays visible, and opens its page on a press.
 * OnEnable sends the object's current name with a callback name, and the concrete type passes the
 * reply to Answer. Reset prepares the name and label separately.
 */
#include "game/services/ServicePageButton.h"

#include "engine/core/Fields.h"
#include "engine/host/Host.h"
#include "engine/ui/Text.h"

namespace game {

void ServicePageButton::OnEnable() { Request(gameObject().name(), texts_.callback, TestValue); }

void ServicePageButton::OnPointerDown(engine::PointerEventData& /*eventData*/) { OpenPage(); }

void ServicePageButton::Reset() {
    engine::Log::Info(texts_.readyLine);
    if (gameObject().name() != texts_.objectName) {
        engine::Log::Info(texts_.renamedLine);
        gameObject().name(texts_.objectName);
    }
    if (engine::Text* label = GetComponentInChildren<engine::Text>(true)) {
        engine::Log::Info(texts_.relabelLine);
        label->text(texts_.label);
    }
}

void ServicePageButton::Request(const std::string& objectName, const std::string& SetMethod, const std::string& value) {
    try {
        engine::Host::Call(texts_.requestMethod, objectName, SetMethod, value);
    } catch (const engine::HostCallError&) {
        // A host without this method is tolerated: no answer comes, so the button stays visible.
        engine::Log::Info(std::string("接口：") + texts_.requestMethod +
                          "(String GameObjectName,String Method,String CallbackValue)没有实现");
    }
}

void ServicePageButton::Answer(const std::string& value) {
    // The comparison is exact text: "-1" hides the button, while "0" or an empty string leaves it
    // shown.
    if (value != "-1") return;
    engine::Log::Info("隐藏" + gameObject().name());
    gameObject().SetActive(false);
}

void ServicePageButton::OpenPage() {
    try {
        engine::Host::Call(texts_.pageMethod);
    } catch (const engine::HostCallError&) {
        engine::Log::Info(std::string("接口：") + texts_.pageMethod + "()没有实现");
    }
}

ENGINE_FIELDS(ServicePageButton) { f.Field("TestValue", &T::TestValue); }

}  // namespace game
