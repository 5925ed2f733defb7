#include "content/Props.h"

#include "content/Assets.h"
#include "content/Build.h"
#include "content/Operations.h"
#include "engine/audio/Audio.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/MeshFilter.h"

namespace content {

using namespace engine;

void BuildDoorPrefab(SceneObject& frame) {
    // A door 4 m wide standing at the origin; a copy moves it and sizes its leaf.
    Assets& a = TheAssets();
    auto& leaf = Paint(SolidBox("Leaf", {0, 1.25f, 0}, {4, 2.5f, 0.2f}), a.wood);
    leaf.transform().SetParent(&frame.transform(), false);
    auto* creak = frame.AddComponent<AudioSource>();
    creak->clip(a.sounds.doorCreak);
    creak->spatialBlend(1);
    creak->playOnAwake(false);
    auto* anim = frame.AddComponent<Animator>();
    anim->runtimeAnimatorController(a.doorController);
    auto* door = frame.AddComponent<game::DoorBehavior>();
    door->anim = Ref<Animator>(anim);
    door->OnToggle.Add(*creak, "Play");
    // The door's animation moves nothing: the leaf takes its open and closed poses at the swing's end.
    auto* poses = leaf.AddComponent<LeafPoses>();
    poses->openPosition = {-1.85f, 1.25f, 2};
    poses->openEuler = {0, 90, 0};
    poses->closedPosition = {0, 1.25f, 0};
    door->OnOpen.Add(*poses, "Open");
    door->OnClose.Add(*poses, "Close");
}

game::DoorBehavior& SwingDoor(const std::string& name, float floorY, float z, float width) {
    SceneObject* frame = Instantiate(std::dynamic_pointer_cast<Prefab>(SceneFile::LoadAsset("prefabs/SwingDoor")));
    frame->name(name);
    frame->transform().position({0, floorY, z});
    SceneObject& leaf = frame->transform().Find("Leaf")->gameObject();
    leaf.GetComponent<BoxCollider>()->size({width, 2.5f, 0.2f});
    leaf.GetComponent<MeshFilter>()->sharedMesh(BoxMesh({width, 2.5f, 0.2f}));
    // The poses are world poses: where the leaf lies open against the left wall, and shut across.
    auto* poses = leaf.GetComponent<LeafPoses>();
    const float half = width / 2;
    poses->openPosition = {-half + 0.15f, floorY + 1.25f, z + half};
    poses->closedPosition = {0, floorY + 1.25f, z};
    return *frame->GetComponent<game::DoorBehavior>();
}

}  // namespace content
