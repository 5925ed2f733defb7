/*
 * Searches a transform tree by name and reads the event system's current selection.
 */
#include "game/core/CreateMonoGO.h"

#include "engine/ui/EventSystem.h"

namespace game {

engine::Transform* CreateMonoGO::FindChild(engine::Transform* trans, std::string_view goName) {
    if (!trans) return nullptr;
    if (engine::Transform* direct = trans->Find(goName)) return direct;
    // Child order beats depth: with children A and B, A/X/Door is found before B/Door, because A's
    // whole subtree is searched first.
    for (const auto& child : trans->gameObject().children())
        if (engine::Transform* deeper = FindChild(&child->transform(), goName)) return deeper;
    return nullptr;
}

std::string CreateMonoGO::EventSystemCurrentObj() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return {};
    engine::SceneObject* selected = events->currentSelectedGameObject();
    return selected ? selected->name() : std::string();
}

}  // namespace game
