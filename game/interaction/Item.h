#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/player/CameraTarget.h"

namespace game {

/// The texts the item display shows for an item besides its name.
struct UIData {
    std::string header;       ///< Line above the description.
    std::string description;  ///< Typed out letter by letter.
};

/// An object the player picks up and inspects. In the world it spins and uses
/// its world materials; while inspected it uses its interface materials and
/// is carried before the camera by the ItemUI.
class Item : public engine::Behaviour {
    ENGINE_TYPE(Item)
public:
    std::string itemName;                 ///< Shown as the item's name.
    UIData uiData;                        ///< Header and description of the display.
    engine::Ref<CameraTarget> targetObj;  ///< The view turns toward it while the item rises.
    float distanceFromCamera = 1;         ///< Depth before the camera while inspected, units. [> 0]
    engine::ActionList OnPickUp;          ///< Runs when the inspection is closed.
    engine::Vector3 AABB{0};  ///< Extents along the world axes, from the mesh before the first frame. Units, >= 0.
    engine::Ref<engine::MeshFilter> filter;                          ///< Its mesh and transform give AABB.
    engine::Ref<engine::MeshRenderer> rndr;                          ///< Takes objectMaterials or uiMaterials.
    std::vector<std::shared_ptr<engine::Material>> objectMaterials;  ///< Materials in the world.
    std::vector<std::shared_ptr<engine::Material>> uiMaterials;      ///< Materials while picked up and inspected.
    engine::Ref<engine::Transform> localRotater;  ///< The part that spins; may be empty (nothing spins).
    float rotateSpeed = 0;                        ///< Spin about the part's own up axis, degrees per second.
    bool alwaysRotate = false;                    ///< Keep spinning while inspected.
    float uiLayer = 2;                            ///< SetLayer value for inspection (any non-zero picks uiMaterials).
    float defaultLayer = 0;                       ///< SetLayer value in the world.
    bool shouldRotate = true;                     ///< Spinning is on.

    /// Inspection materials for any non-zero layer, world materials for 0.
    void SetLayer(float layer);
    void SetUI() { SetLayer(uiLayer); }
    void SetWorld() { SetLayer(defaultLayer); }
    /// Turns the item over dur seconds to face pos (world up); unless alwaysRotate,
    /// stops the spin and turns the spinning part back to its rest rotation.
    void LookAt(float dur, engine::Transform& pos);
    /// Runs OnPickUp; called when the inspection closes.
    virtual void PickedUp();

    void Start() override;
    void Update() override;

private:
    engine::LogOnce missingRenderer_;
};

}  // namespace game
