#pragma once
// The bodies of the game's creatures: a skeleton the animator maps by name, a
// monster's rig (agent, animator, voice, the point the player's view turns to
// at a kill) and the chase fields every monster shares.

#include <string>

#include "engine/core/Engine.h"
#include "game/enemies/MonsterBehavior.h"

namespace content {

/// Hips > Spine > Chest > Neck > Head (and limbs) under model, each bone carrying its own low-poly mesh,
/// for a body of the given height (on all fours: the height of its back); the model's animator maps them.
void Skeleton(engine::SceneObject& model, float height, bool onAllFours = false);

/// Makes o a monster: agent, animator with a skeleton, scream voice and look target.
/// It is made inactive when asleep; an activation volume wakes it. A crawler's body lies on all fours.
engine::SceneObject& MonsterRig(engine::SceneObject& o, float height, bool asleep, bool onAllFours = false);
/// The monster prefabs' recipes.
void BuildStalkerPrefab(engine::SceneObject& o);
void BuildCrawlerPrefab(engine::SceneObject& o);

/// Wires a monster placed on a rig: its parts, the shared music and fear, and the chase values.
void ChaseCore(game::MonsterBehavior& m, float walkSpeed, float minVolumeDistance);

}  // namespace content
