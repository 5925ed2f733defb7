/*
 * Converts humanoid bones to their names and back through one table indexed by the enum's value.
 */
#include "engine/animation/HumanBodyBones.h"

#include <array>

namespace engine {

namespace {
// Must keep the order of HumanBodyBones, since position is the only link: Head has value 10 and
// its name sits at index 10. The extra element holds the name of LastBone. An entry too many fails
// to compile, but a swapped pair would silently give wrong names in both directions.
constexpr std::array<std::string_view, kHumanBoneCount + 1> kNames = {
    "Hips",
    "LeftUpperLeg",
    "RightUpperLeg",
    "LeftLowerLeg",
    "RightLowerLeg",
    "LeftFoot",
    "RightFoot",
    "Spine",
    "Chest",
    "Neck",
    "Head",
    "LeftShoulder",
    "RightShoulder",
    "LeftUpperArm",
    "RightUpperArm",
    "LeftLowerArm",
    "RightLowerArm",
    "LeftHand",
    "RightHand",
    "LeftToes",
    "RightToes",
    "LeftEye",
    "RightEye",
    "Jaw",
    "LeftThumbProximal",
    "LeftThumbIntermediate",
    "LeftThumbDistal",
    "LeftIndexProximal",
    "LeftIndexIntermediate",
    "LeftIndexDistal",
    "LeftMiddleProximal",
    "LeftMiddleIntermediate",
    "LeftMiddleDistal",
    "LeftRingProximal",
    "LeftRingIntermediate",
    "LeftRingDistal",
    "LeftLittleProximal",
    "LeftLittleIntermediate",
    "LeftLittleDistal",
    "RightThumbProximal",
    "RightThumbIntermediate",
    "RightThumbDistal",
    "RightIndexProximal",
    "RightIndexIntermediate",
    "RightIndexDistal",
    "RightMiddleProximal",
    "RightMiddleIntermediate",
    "RightMiddleDistal",
    "RightRingProximal",
    "RightRingIntermediate",
    "RightRingDistal",
    "RightLittleProximal",
    "RightLittleIntermediate",
    "RightLittleDistal",
    "UpperChest",
    "LastBone",
};
}  // namespace

std::string_view HumanBoneName(HumanBodyBones bone) {
    // A negative value becomes a huge unsigned one, so the single bound check below covers both
    // ends.
    auto i = static_cast<std::size_t>(bone);
    return i < kNames.size() ? kNames[i] : std::string_view("LastBone");
}

std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name) {
    // Stops before the table's last entry, so "LastBone" yields no bone even though
    // HumanBoneName() can return it. Matching is case-sensitive.
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<HumanBodyBones>(i);
    return std::nullopt;
}

}  // namespace engine
