/*
 * Keeps an item's look and spin in step with whether it lies in the world or is being inspected.
 * Start measures the mesh and puts on the default materials, and Update spins the part while
 * shouldRotate holds. During an inspection ItemUI drives the rest: it calls LookAt, reads AABB to
 * place its quad, and calls PickedUp at the end.
 */
#include "game/interaction/Item.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/tween/Tween.h"

namespace game {

ENGINE_MESSAGES(Item) {
    m.Op("SetLayer", &Item::SetLayer)
        .Op("SetUI", &Item::SetUI)
        .Op("SetWorld", &Item::SetWorld)
        .Op("PickedUp", &Item::PickedUp);
}

void Item::Start() {
    if (engine::MeshFilter* f = filter.Get(); f && f->sharedMesh()) {
        // TransformDirection turns the scaled size without scaling it again, and a turn can make
        // components negative, hence the abs below. A size of (2, 1, 4) at scale 1, turned 90
        // degrees about up, gives (4, 1, 2).
        const engine::Vector3 s = f->sharedMesh()->bounds().size() * f->transform().localScale();
        const engine::Vector3 d = f->transform().TransformDirection(s);
        AABB = {std::abs(d.x), std::abs(d.y), std::abs(d.z)};
    } else {
        engine::Log::Error("Item on '" + name() + "': no mesh filter with a mesh; its extents stay zero");
    }
    SetLayer(defaultLayer);
}

void Item::Update() {
    if (!shouldRotate) return;
    if (engine::Transform* r = localRotater.Get())
        r->Rotate(engine::kVectorUp, rotateSpeed * engine::Time::deltaTime(), engine::Space::Self);
}

void Item::SetLayer(float layer) {
    engine::MeshRenderer* r = rndr.Get();
    if (!r) {
        missingRenderer_.Say(*this, "rndr is not set; its materials cannot change");
        return;
    }
    r->sharedMaterials(layer != 0 ? uiMaterials : objectMaterials);
}

void Item::LookAt(float dur, engine::Transform& pos) {
    engine::DOLookAt(transform(), pos.position(), dur, engine::kVectorUp);
    if (alwaysRotate) return;
    // The spin must be off before the tween starts, or Update would go on turning the same part
    // against it.
    shouldRotate = false;
    if (engine::Transform* r = localRotater.Get()) engine::DOLocalRotate(*r, engine::Vector3(0), dur);
}

void Item::PickedUp() { OnPickUp.Invoke(); }

ENGINE_FIELDS(UIData) {
    f.Field("header", &T::header);
    f.Field("description", &T::description);
}

ENGINE_FIELDS(Item) {
    f.Field("itemName", &T::itemName);
    f.Field("uiData", &T::uiData);
    f.Field("targetObj", &T::targetObj);
    f.Field("distanceFromCamera", &T::distanceFromCamera).Unit("units").Min(0);
    f.Field("OnPickUp", &T::OnPickUp);
    f.Field("AABB", &T::AABB).Unit("units");
    f.Field("filter", &T::filter);
    f.Field("rndr", &T::rndr);
    f.Field("objectMaterials", &T::objectMaterials);
    f.Field("uiMaterials", &T::uiMaterials);
    f.Field("localRotater", &T::localRotater);
    f.Field("rotateSpeed", &T::rotateSpeed).Unit("degrees/s");
    f.Field("alwaysRotate", &T::alwaysRotate);
    f.Field("uiLayer", &T::uiLayer);
    f.Field("defaultLayer", &T::defaultLayer);
    f.Field("shouldRotate", &T::shouldRotate);
}

}  // namespace game
