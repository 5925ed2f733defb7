#pragma once
// Props the levels share.

#include <string>

#include "engine/core/Engine.h"
#include "game/interaction/DoorBehavior.h"

namespace content {

/// A copy of the door prefab ("prefabs/SwingDoor"), a wooden door across a passage: its leaf (a solid box, "Leaf")
/// stands at z on a floor at floorY, its animator reports the swings, it creaks when it moves; opened, the leaf lies
/// against the left wall, closed it stands across again.
game::DoorBehavior& SwingDoor(const std::string& name, float floorY, float z, float width);
/// The door prefab's recipe (a 4 m door at the origin).
void BuildDoorPrefab(engine::SceneObject& frame);

}  // namespace content
