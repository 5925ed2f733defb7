/*
 * Walks the scene objects once, at Start, and hooks one plain callback to the buttons and toggles
 * it finds, so a widget created later gets no listener.
 */
#include "game/services/ShowADOnAnyWhere.h"

#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/services/QuorlADManager.h"
#include "game/services/Quorl_KuoZhan.h"

namespace game {

void ListenToEveryWidget(engine::Behaviour& owner, void (*send)()) {
    engine::ForEachSceneObject([&](engine::SceneObject& o) {
        const engine::SceneData* scene = o.sceneData();
        if (!scene || !scene->isLoaded || o.IsDestroyPending()) return true;
        // An object that carries both components gets both listeners.
        if (auto* button = o.GetComponent<engine::Button>()) button->onClick.Add(owner, [send] { send(); });
        if (auto* toggle = o.GetComponent<engine::Toggle>())
            toggle->onValueChanged.Add(owner, [send](bool) { send(); });
        // Skipped and handled objects alike return true, so one skipped object does not end the
        // walk.
        return true;
    });
}

void ShowADOnAnyWhere::Start() { ListenToEveryWidget(*this, &QuorlADManager::ShowADOnAnyWhere); }

void ShowADOnAnyWhere::Reset() {
    Quorl_KuoZhan::Zero(transform());
    gameObject().name("ShowADOnAnyWhere");
}

ENGINE_FIELDS(ShowADOnAnyWhere) {}

}  // namespace game
