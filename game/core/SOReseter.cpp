/*
 * Registers the singleton through the base class first, then resets the listed assets, each inside
 * its own Guarded call.
 */
#include "game/core/SOReseter.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Fields.h"

namespace game {

void SOReseter::Awake() {
    SingletonBehaviour<SOReseter>::Awake();
    for (const auto& resetable : resetables)
        if (resetable) engine::Guarded(this, "ResetState", [&] { resetable->ResetState(); });
}

ENGINE_FIELDS(SOReseter) { f.Field("resetables", &T::resetables); }

}  // namespace game
