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
    float height = 1.9f;                              ///< From the feet to the top of the head, metres. [> 0]
    std::shared_ptr<engine::Material> skin;           ///< Head, arms, hands; none: a pale grey.
    std::shared_ptr<engine::Material> cloth;          ///< Torso and legs; none: a dark grey.
};

/// Builds the skeleton under parent, standing on parent's origin and facing +Z, and returns its
/// "Hips" bone. An Animator on an ancestor maps the bones with MapBonesByName.
engine::Transform& BuildHumanoidBody(engine::Transform& parent, const BodyLook& look = {});

}  // namespace content
