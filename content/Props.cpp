#include "content/Props.h"

#include "content/Assets.h"
#include "content/Build.h"
#include "engine/audio/Audio.h"

namespace content {

using namespace engine;

game::DoorBehavior& SwingDoor(const std::string& name, float floorY, float z, float width) {
    Assets& a = TheAssets();
    auto& frame = SceneObject::Create(name);
    frame.transform().position({0, floorY, z});
    auto& leaf = Paint(SolidBox(name + "Leaf", {0, floorY + 1.25f, z}, {width, 2.5f, 0.2f}), a.wood);
    leaf.transform().SetParent(&frame.transform(), true);
    auto* creak = frame.AddComponent<AudioSource>();
    creak->clip(a.sounds.doorCreak);
    creak->spatialBlend(1);
    creak->playOnAwake(false);
    auto* anim = frame.AddComponent<Animator>();
    anim->runtimeAnimatorController(a.doorController);
    auto* door = frame.AddComponent<game::DoorBehavior>();
    door->anim = Ref<Animator>(anim);
    door->OnToggle.Add(
        *creak, [creak] { creak->Play(); }, "creak");
    // The door's animation moves nothing: the leaf takes its open and closed poses at the swing's end.
    Ref<SceneObject> leafRef(leaf);
    const float half = width / 2;
    door->OnOpen.Add(
        leaf,
        [leafRef, half, floorY, z] {
            if (SceneObject* l = leafRef.Get()) {
                l->transform().position({-half + 0.15f, floorY + 1.25f, z + half});
                l->transform().rotation(Euler(0, 90, 0));
            }
        },
        "swing open");
    door->OnClose.Add(
        leaf,
        [leafRef, floorY, z] {
            if (SceneObject* l = leafRef.Get()) {
                l->transform().position({0, floorY + 1.25f, z});
                l->transform().rotation(Quaternion(1, 0, 0, 0));
            }
        },
        "swing shut");
    return *door;
}

}  // namespace content
