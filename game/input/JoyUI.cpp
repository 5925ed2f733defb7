#include "game/input/JoyUI.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace game {

ENGINE_MESSAGES(JoyUI) { m.Op("SpaceGO", &JoyUI::SpaceGO).Op("EGO", &JoyUI::EGO); }

void JoyUI::Start() {
    if (!IsRegisteredInstance()) return;  // a duplicate on its way out
    engine::Transform* spaceT = transform().Find("Button_Space");
    engine::Transform* eT = transform().Find("Button_E");
    space = spaceT ? &spaceT->gameObject() : nullptr;
    e = eT ? &eT->gameObject() : nullptr;
    if (!spaceT) {
        engine::Log::Error("JoyUI on '" + name() + "': no child named \"Button_Space\"; the pull button is not shown");
    } else if (auto* button = spaceT->gameObject().GetComponent<engine::Button>()) {
        // Without its own press handler the space button hands press and release to the relay above it.
        engine::DestroyImmediate(button);
    }
    spaceB = gameObject().AddComponent<OnDrag>();
}

void JoyUI::SpaceGO(bool show) {
    if (auto* obj = space.Get()) obj->SetActive(show);
}

void JoyUI::EGO(bool show) {
    if (auto* obj = e.Get()) obj->SetActive(show);
}

ENGINE_FIELDS(JoyUI) {
    f.Field("space", &T::space);
    f.Field("e", &T::e);
    f.Field("spaceB", &T::spaceB);
}

}  // namespace game
