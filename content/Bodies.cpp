/*
 * Assembles a humanoid from nested scene objects, one per joint, most of them with a simple mesh.
 * Bone makes a single joint and returns its transform, which BuildHumanoidBody passes on as the
 * parent of the next, working outwards from the hips. Offsets are therefore local to the parent
 * bone, and turning one bone carries everything below it. The crawling pose uses this: the same
 * skeleton with five joints turned.
 */
#include "content/Bodies.h"

#include "content/Meshes.h"
#include "engine/core/Resources.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"

namespace content {

using namespace engine;

namespace {

// A null mesh gives a bare joint without filter or renderer, and the material is then ignored; the
// shoulders are made this way.
Transform& Bone(const char* name, Transform& parent, const Vector3& localPosition, std::shared_ptr<Mesh> mesh,
                const std::shared_ptr<Material>& material) {
    SceneObject& o = SceneObject::Create(name, &parent);
    o.transform().localPosition(localPosition);
    if (mesh) {
        o.AddComponent<MeshFilter>()->sharedMesh(std::move(mesh));
        o.AddComponent<MeshRenderer>()->sharedMaterial(material);
    }
    return o.transform();
}

}  // namespace

// Every length is multiplied by s. A standing height of 0.95 gives s = 0.5, while on all fours a
// height of 0.45 gives the same 0.5. The height must be above zero.
Transform& BuildHumanoidBody(Transform& parent, const BodyLook& look) {
    // Proportions are laid out for a 1.9 m figure; on all fours the legs (0.9 of that) carry the back.
    const float s = look.onAllFours ? look.height / 0.9f : look.height / 1.9f;
    // These fallbacks are registered by MakeAssets, which has to run before a body is built
    // without its own materials.
    const auto skin = look.skin ? look.skin : Resources::Load<Material>("materials/Skin");
    const auto cloth = look.cloth ? look.cloth : Resources::Load<Material>("materials/Cloth");
    // Limbs hang down from their joints; the spine stacks up from the hips.
    auto down = [&](float length, float thickness) {
        return LimbMesh("capsule8", Vector3(thickness, length * 0.5f, thickness) * s,
                        Vector3(0, -length * 0.5f, 0) * s);
    };
    // Standing, with s = 1, the ankles end up at 0.95 - 0.05 - 0.42 - 0.42 = 0.06. The foot box is
    // 0.06 thick and hangs below the ankle, which puts the soles on the parent's origin.
    Transform& hips = Bone("Hips", parent, Vector3(0, look.onAllFours ? 0.88f : 0.95f, 0) * s,
                           LimbMesh("box", Vector3(0.36f, 0.18f, 0.22f) * s, Vector3(0)), cloth);
    Transform& spine = Bone("Spine", hips, Vector3(0, 0.1f, 0) * s,
                            LimbMesh("box", Vector3(0.34f, 0.25f, 0.2f) * s, Vector3(0, 0.12f, 0) * s), cloth);
    Transform& chest = Bone("Chest", spine, Vector3(0, 0.25f, 0) * s,
                            LimbMesh("box", Vector3(0.42f, 0.3f, 0.24f) * s, Vector3(0, 0.15f, 0) * s), cloth);
    Transform& neck = Bone("Neck", chest, Vector3(0, 0.32f, 0) * s,
                           LimbMesh("cylinder6", Vector3(0.1f, 0.05f, 0.1f) * s, Vector3(0, 0.05f, 0) * s), skin);
    Bone("Head", neck, Vector3(0, 0.1f, 0) * s,
         LimbMesh("sphere8", Vector3(0.22f, 0.27f, 0.24f) * s, Vector3(0, 0.12f, 0.01f) * s), skin);
    // Prone: the spine turns forward (+Z) and the limbs turn back down to the ground.
    const Quaternion prone = Euler(90, 0, 0), limbsDown = Euler(-90, 0, 0);
    if (look.onAllFours) hips.localRotation(prone);
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        Transform& shoulder =
            Bone(left ? "LeftShoulder" : "RightShoulder", chest, Vector3(0.12f * side, 0.27f, 0) * s, nullptr, skin);
        Transform& upperArm = Bone(left ? "LeftUpperArm" : "RightUpperArm", shoulder, Vector3(0.13f * side, 0, 0) * s,
                                   down(0.3f, 0.11f), cloth);
        // Cancels the 90 degrees inherited from the hips, so the arm hangs down again while the
        // chest stays level.
        if (look.onAllFours) upperArm.localRotation(limbsDown);
        // The 0.3 drop repeats the upper arm's length above, so the elbow sits at its end; the
        // legs do the same with 0.42.
        Transform& lowerArm =
            Bone(left ? "LeftLowerArm" : "RightLowerArm", upperArm, Vector3(0, -0.3f, 0) * s, down(0.28f, 0.09f), skin);
        Bone(left ? "LeftHand" : "RightHand", lowerArm, Vector3(0, -0.28f, 0) * s,
             LimbMesh("box", Vector3(0.07f, 0.16f, 0.04f) * s, Vector3(0, -0.08f, 0) * s), skin);
        Transform& upperLeg = Bone(left ? "LeftUpperLeg" : "RightUpperLeg", hips, Vector3(0.1f * side, -0.05f, 0) * s,
                                   down(0.42f, 0.15f), cloth);
        if (look.onAllFours) upperLeg.localRotation(limbsDown);
        Transform& lowerLeg = Bone(left ? "LeftLowerLeg" : "RightLowerLeg", upperLeg, Vector3(0, -0.42f, 0) * s,
                                   down(0.42f, 0.12f), cloth);
        Bone(left ? "LeftFoot" : "RightFoot", lowerLeg, Vector3(0, -0.42f, 0) * s,
             LimbMesh("box", Vector3(0.1f, 0.06f, 0.24f) * s, Vector3(0, -0.03f, 0.06f) * s), cloth);
    }
    return hips;
}

}  // namespace content
