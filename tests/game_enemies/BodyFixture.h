#pragma once
// Scene pieces the body-animation tests share: a humanoid model with an
// animator and named bones, boxes for ceilings and floors, and a player.

#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/player/PlayerMovement.h"

#include "GameTest.h"

namespace body_test {

using engine::Quaternion;
using engine::Vector3;

/// Degrees between two rotations.
inline float AngleBetween(const Quaternion& a, const Quaternion& b) { return engine::Angle(a, b); }

class BodyTest : public testing_support::GameTest {
protected:
    std::shared_ptr<engine::AnimatorController> controller = std::make_shared<engine::AnimatorController>();

    void SetUp() override {
        GameTest::SetUp();
        controller->AddState("idle", std::make_shared<engine::AnimationClip>("idle", 1.0f, true));
    }

    /// A model at position with an animator and the bones Hips > Spine > Head (head 1.6 up,
    /// facing +z); component T on the model is set up by setup before it wakes.
    template <typename T>
    T& MakeModel(const std::string& name, Vector3 position, const std::function<void(T&)>& setup = {},
                 Quaternion spineRest = Quaternion(1, 0, 0, 0)) {
        engine::BuildScope scope;
        auto& obj = Make(name);
        obj.transform().position(position);
        auto& hips = Make("Hips", &obj.transform());
        hips.transform().localPosition({0, 1, 0});
        auto& spine = Make("Spine", &hips.transform());
        spine.transform().localPosition({0, 0.2f, 0});
        spine.transform().localRotation(spineRest);
        auto& head = Make("Head", &spine.transform());
        head.transform().localPosition({0, 0.4f, 0});
        auto* anim = obj.AddComponent<engine::Animator>();
        anim->runtimeAnimatorController(controller);
        anim->MapBonesByName();
        T& c = *obj.AddComponent<T>();
        if (setup) setup(c);
        return c;
    }
    static engine::Transform& Bone(engine::Component& model, const std::string& path) {
        return *model.transform().Find(path);
    }

    /// The player: what the heads look for.
    engine::Transform& MakePlayer(Vector3 position) {
        engine::BuildScope scope;
        auto& obj = Make("Player");
        obj.transform().position(position);
        obj.AddComponent<engine::CharacterController>();
        obj.AddComponent<game::PlayerMovement>();
        return obj.transform();
    }
};

}  // namespace body_test
