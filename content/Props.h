#pragma once
// Props the levels share.

#include <string>

#include "engine/core/Engine.h"
#include "game/interaction/DoorBehavior.h"

namespace content {

/// A wooden door across a passage: its leaf (a solid box, "<name>Leaf") stands at z on a floor at floorY,
/// its animator reports the swings, it creaks when it moves; opened, the leaf lies against the left wall,
/// closed it stands across again.
game::DoorBehavior& SwingDoor(const std::string& name, float floorY, float z, float width);

}  // namespace content
