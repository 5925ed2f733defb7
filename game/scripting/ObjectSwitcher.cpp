#include "game/scripting/ObjectSwitcher.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace game {

void ObjectSwitcher::Activate(engine::Collider& /*other*/) { StartRoutine(SwitchAtEndOfFrame()); }

engine::Routine ObjectSwitcher::SwitchAtEndOfFrame() {
    co_await engine::EndOfFrame();
    // a may hold this switcher: hiding it stops this routine only at its next wait, so b still comes.
    if (engine::SceneObject* first = a.Get()) first->SetActive(false);
    else engine::Log::Error("ObjectSwitcher on '" + name() + "': a is not set");
    if (engine::SceneObject* second = b.Get()) second->SetActive(true);
    else engine::Log::Error("ObjectSwitcher on '" + name() + "': b is not set");
}

ENGINE_FIELDS(ObjectSwitcher) {
    f.Field("a", &T::a);
    f.Field("b", &T::b);
}

}  // namespace game
