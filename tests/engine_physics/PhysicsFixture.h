/*
 * Gives physics tests ready-made scene pieces and a way to see which physics hooks fire. The
 * fixture's helpers create named objects with a collider or controller attached, and Walk then
 * advances frames and moves the player. A Recorder added to an object keeps its events in the
 * order they arrive, for a test to count.
 */
#pragma once
// Scene pieces shared by the physics tests.

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include "EngineTest.h"

namespace physics_test {

/// Records the trigger and contact hooks it receives, as "enter:<other>" and so on.
class Recorder : public engine::Behaviour {
    ENGINE_TYPE(Recorder)
public:
    std::vector<std::string> events;
    std::vector<engine::Collision> collisions;
    void OnTriggerEnter(engine::Collider& other) override { events.push_back("enter:" + other.name()); }
    void OnTriggerExit(engine::Collider& other) override { events.push_back("exit:" + other.name()); }
    void OnCollisionEnter(engine::Collision& c) override {
        events.push_back("collision:" + c.gameObject()->name());
        // Stores a copy, as the reference is only handed over for the length of the call.
        collisions.push_back(c);
    }
    // Matches the whole string, so the prefix is needed: "enter:Wall", not "Wall".
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    engine::BoxCollider& Box(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                             engine::Vector3 euler = engine::Vector3(0)) {
        auto& obj = Make(name);
        obj.transform().position(position);
        obj.transform().eulerAngles(euler);
        auto* box = obj.AddComponent<engine::BoxCollider>();
        box->size(size);
        return *box;
    }
    // The box is 1 m thick and centred half a metre below y, so y is the height of its top.
    engine::BoxCollider& Floor(float y = 0) { return Box("Floor", {0, y - 0.5f, 0}, {100, 1, 100}); }
    engine::CharacterController& Player(engine::Vector3 feet) {
        auto& obj = Make("Player");
        obj.transform().position(feet);
        auto* cc = obj.AddComponent<engine::CharacterController>();
        // Lifts the capsule's centre 1 m above the object's origin, so that a capsule 2 m tall has
        // its feet at the given position.
        cc->center({0, 1, 0});
        return *cc;
    }
    /// Moves the controller by a constant velocity for some frames, one Move per frame.
    void Walk(engine::CharacterController& cc, engine::Vector3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The Tick comes first so that Move uses the new frame's time: 50 frames of 0.02 s at
            // 3 m/s ask for 3 m.
            Tick();
            cc.Move(velocity * engine::Time::deltaTime());
        }
    }
};

}  // namespace physics_test
