/*
 * Shows or hides a child icon on a broadcast through a static event. Instances listen only while
 * enabled, and a broadcast is not stored for those that miss it.
 */
#include "game/services/PlayVideoIcon.h"

#include "engine/core/Fields.h"

namespace game {

engine::StaticObject<PlayerVideoIconEvent> PlayVideoIcon::showIcon_;

void PlayVideoIcon::ShowVideoIcon(bool type) {
    if (!ShowPlayerVideoIcon().empty()) ShowPlayerVideoIcon().Invoke(type);
}

void PlayVideoIcon::OnEnable() { ShowPlayerVideoIcon().Add(this, &PlayVideoIcon::SetIcon); }

// Has to name the same object and method as OnEnable, or the entry would stay in the static event.
void PlayVideoIcon::OnDisable() { ShowPlayerVideoIcon().Remove(this, &PlayVideoIcon::SetIcon); }

void PlayVideoIcon::Start() { SetIcon(false); }

void PlayVideoIcon::Reset() {
    gameObject().name("Quorl_PlayVideoIconManager");
    // The icon is a child because hiding this object itself would end its listening.
    if (transform().childCount() > 0) _chi = &transform().GetChild(0)->gameObject();
    else engine::Log::Error("PlayVideoIcon on '" + name() + "': it has no child to use as the icon");
}

void PlayVideoIcon::SetIcon(bool type) {
    if (engine::SceneObject* icon = _chi.Get()) icon->SetActive(type);
    else engine::Log::Error("PlayVideoIcon on '" + name() + "': _chi is not set; the icon cannot be shown or hidden");
}

ENGINE_FIELDS(PlayVideoIcon) { f.Field("_chi", &T::_chi); }

}  // namespace game
