/*
 * Runs rigid bodies through the simulation and checks how they fall, rest, collide, and behave
 * when switched off and on. Bodies are small boxes made by one helper, then stepped with Ticks,
 * and the tests read position and velocity or the events that a Recorder on the object has
 * gathered. Expected values allow a tolerance where the solver decides the result, but are exact
 * where nothing may move or where two runs must agree.
 */
#include "engine/physics/PhysicsTweens.h"

#include "PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::Recorder;

namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    Rigidbody& Body(const std::string& name, Vector3 position) {
        // The scope object lives until the return, so it spans the making of both the box collider
        // and the body.
        BuildScope scope;
        auto& box = Box(name, position, {0.5f, 0.5f, 0.5f});
        return *box.gameObject().AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndRestsOnTheFloor) {
    Floor();
    auto& rb = Body("Crate", {0, 3, 0});
    Ticks(10);
    EXPECT_LT(rb.velocity().y, -1.0f);
    EXPECT_LT(rb.transform().position().y, 3.0f);
    Ticks(150);
    // The crate's edge is 0.5, so at rest its centre sits 0.25 above the floor's top at y = 0.
    EXPECT_NEAR(rb.transform().position().y, 0.25f, 0.05f);
    EXPECT_NEAR(rb.velocity().y, 0, 0.05f);
}

TEST_F(RigidbodyTest, GravityOffAndKinematicStayPut) {
    auto& floating = Body("Floating", {0, 3, 0});
    floating.useGravity(false);
    auto& held = Body("Held", {2, 3, 0});
    held.isKinematic(true);
    Ticks(20);
    EXPECT_NEAR(floating.transform().position().y, 3, 1e-5f);
    EXPECT_NEAR(held.transform().position().y, 3, 1e-5f);
    floating.velocity({1, 0, 0});
    Ticks(50);
    // Moving 1 unit at speed 1 in 50 ticks means a tick is about 0.02 s.
    EXPECT_NEAR(floating.transform().position().x, 1, 0.02f);
}

TEST_F(RigidbodyTest, AThrownBodyCollidesAndRaisesOnCollisionEnter) {
    Box("Wall", {0, 1, 5}, {6, 6, 1});
    // The lookup has to come before Body, which adds a second BoxCollider that could be found
    // instead.
    auto* wallRec = FindObjectOfType<BoxCollider>()->gameObject().AddComponent<Recorder>();
    auto& rb = Body("Body", {0, 1, 0});
    auto* bodyRec = rb.gameObject().AddComponent<Recorder>();
    rb.useGravity(false);
    rb.velocity({0, 0, 8});
    // At speed 8 the body could cover about 9.6 units in this time, well beyond the wall's near
    // face at z = 4.5.
    Ticks(60);  // it stops at the wall and stays touching: one contact
    EXPECT_EQ(bodyRec->Count("collision:Wall"), 1);
    EXPECT_EQ(wallRec->Count("collision:Body"), 1);
    ASSERT_EQ(bodyRec->collisions.size(), 1u);
    const Collision& c = bodyRec->collisions[0];
    EXPECT_FALSE(c.rigidbody) << "the wall has none";
    // The relative velocity is the other side's minus the receiver's own: 0 - 8 = -8.
    EXPECT_NEAR(c.relativeVelocity.z, -8, 0.5f);
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).normal.z, -1, 1e-3f) << "from the wall toward the body";
    EXPECT_LT(rb.transform().position().z, 4.5f) << "did not pass through";
    EXPECT_EQ(wallRec->collisions[0].rigidbody, &rb);
}

TEST_F(RigidbodyTest, ATumblingBodyHitsAgainAfterLeaving) {
    Box("Wall", {0, 1, 5}, {6, 6, 1});
    auto& rb = Body("Body", {0, 1, 0});
    auto* rec = rb.gameObject().AddComponent<Recorder>();
    rb.useGravity(false);
    rb.velocity({0, 0, 8});
    rb.angularVelocity({2, 0, 0});
    EXPECT_NEAR(rb.angularVelocity().x, 2, 1e-5f);
    Ticks(60);
    EXPECT_GE(rec->Count("collision:Wall"), 1);
    EXPECT_LT(rec->Count("collision:Wall"), 5) << "one per new contact, not one per step";
}

TEST_F(RigidbodyTest, SameInputsSameResults) {
    // Positions are copied out before the objects are destroyed, and the clean-up loop runs until
    // no BoxCollider is found, so the second run does not meet the first one's crates.
    auto run = [&] {
        Floor();
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 5; ++i) bodies.push_back(&Body("Crate", {0.1f * i, 1.0f + 0.6f * i, 0.05f * i}));
        Ticks(100);
        std::vector<Vector3> out;
        for (auto* b : bodies) out.push_back(b->transform().position());
        while (auto* t = FindObjectOfType<BoxCollider>()) DestroyImmediate(t->gameObject());
        return out;
    };
    // The comparison is exact, with no tolerance: the simulation must repeat itself bit for bit.
    EXPECT_EQ(run(), run());
}

TEST_F(RigidbodyTest, DisablingTheBodyMakesTheColliderStatic) {
    auto& rb = Body("Crate", {0, 3, 0});
    Ticks(5);
    rb.enabled(false);
    const float y = rb.transform().position().y;
    Ticks(10);
    EXPECT_EQ(rb.transform().position().y, y);
    rb.enabled(true);
    Ticks(10);
    EXPECT_LT(rb.transform().position().y, y - 0.1f) << "keeps falling, with the speed it had";
}

}  // namespace
