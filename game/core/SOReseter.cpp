#include "game/core/SOReseter.h"

#include "engine/core/Dispatch.h"

namespace game {

void SOReseter::Awake() {
    SingletonBehaviour<SOReseter>::Awake();
    for (const auto& resetable : resetables)
        if (resetable) engine::Guarded(this, "ResetState", [&] { resetable->ResetState(); });
}

}  // namespace game
