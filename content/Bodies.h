#pragma once
// Bodies for monsters and agents: a humanoid skeleton whose bones are scene
// objects named after the rig's bones, each carrying its own low-poly mesh,
// so procedural animation of the bones (head turns, spine bends, twitches,
// crawling) shows without skinning.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/rendering/Material.h"

namespace content {

struct BodyLook {
    float height = 1.9f;  ///< Standing: feet to the top of the head; on all fours: ground to the back. Metres. [> 0]
    bool onAllFours = false;                  ///< Lies prone along +Z on its arms and legs (a crawler).
    std::shared_ptr<engine::Material> skin;   ///< Head, arms, hands; none: a pale grey.
    std::shared_ptr<engine::Material> cloth;  ///< Torso and legs; none: a dark grey.
};

/// Builds the skeleton under parent, on parent's origin and facing +Z, and returns its "Hips" bone
/// (Hips > Spine > Chest > Neck > Head, shoulders, arms, hands, legs and feet). An Animator on an
/// ancestor maps the bones with MapBonesByName.
engine::Transform& BuildHumanoidBody(engine::Transform& parent, const BodyLook& look = {});

}  // namespace content
