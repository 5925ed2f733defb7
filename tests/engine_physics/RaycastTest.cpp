/*
 * Checks physics queries against small hand-built scenes: raycasts, sphere casts and overlaps, the
 * layer names and matrix behind their masks, and the triangles that colliders hand out. The scenes
 * come from the shared fixture's helpers and are queried without a tick, so a collider has to show
 * up in queries as soon as it is made or changed. Query flags and layer settings are global, so a
 * test that changes one either puts it back or counts on a fresh start for the next test.
 */
#include "PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, SlopeProbeReportsNormalAndTag) {
    // A slope turned 30 degrees about X, under a probe cast straight down.
    for (auto [tag, angle] : {std::pair{"slide", 30.0f}, std::pair{"Untagged", 30.0f}, std::pair{"slide", 0.0f}}) {
        auto& slope = Box("Slope", {0, 0, 0}, {10, 1, 10}, {angle, 0, 0});
        slope.gameObject().tag(tag);
        RaycastHit hit;
        // At 30 degrees the top face crosses the probe at 0.5 / cos 30 = 0.577, so the hit lies
        // about 2.42 down; flat, it lies at 2.5. Both are within the 3.5 limit.
        ASSERT_TRUE(Physics::Raycast({0, 3, 0}, kVectorDown, hit, 3.5f, Physics::AllLayers)) << tag;
        EXPECT_TRUE(hit.collider->CompareTag(tag));
        // The expected normal is the up vector turned by the slope's own rotation. For unit
        // vectors a dot product of 1 means the same direction.
        const Vector3 want = Quaternion(Euler(angle, 0, 0)) * kVectorUp;
        EXPECT_NEAR(glm::dot(hit.normal, want), 1.0f, 1e-6f) << tag << " " << angle;
        EXPECT_NEAR(hit.distance, Magnitude(hit.point - Vector3(0, 3, 0)), 1e-4f);
        EXPECT_EQ(hit.transform(), &slope.transform());
        // The slope has to go before the next lap, which casts the same ray and expects to meet
        // its own box first.
        DestroyImmediate(slope.gameObject());
    }
}

TEST_F(RaycastTest, LengthMaskTriggersAndInsideOrigin) {
    auto& wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
    auto& trigger = Box("Trigger", {0, 0, 2}, {4, 4, 1});
    trigger.isTrigger(true);
    Make("Layered").layer(8);
    RaycastHit hit;

    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kVectorForward, hit));
    EXPECT_EQ(hit.collider, &trigger) << "triggers are hit by default";
    // The trigger is 1 thick and centred at z = 2, so its near face is at 1.5. The wall's is at
    // 4.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_TRUE(
        Physics::Raycast({0, 0, 0}, kVectorForward, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, &wall);
    // The global flag now does what the Ignore argument did above. It must be turned back on,
    // because later casts expect to hit the trigger again.
    Physics::queriesHitTriggers(false);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kVectorForward, hit));
    EXPECT_EQ(hit.collider, &wall);
    Physics::queriesHitTriggers(true);

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kVectorForward, hit, 1.4f)) << "too short";
    // The hit still held the wall from the cast before, so a miss has to clear it.
    EXPECT_FALSE(hit.collider);
    wall.gameObject().layer(8);
    trigger.gameObject().layer(2);  // "Ignore Raycast": left out of the default mask
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kVectorForward, hit));
    EXPECT_EQ(hit.collider, &wall) << "the default mask leaves out Ignore Raycast";
    // The wall is now on layer 8 and the trigger on layer 2. Taking both bits out of the mask
    // leaves nothing to hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kVectorForward, hit, 100, ~((1 << 8) | (1 << 2))));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kVectorForward, hit, 100, LayerMask::GetMask({"Ignore Raycast"})));
    EXPECT_EQ(hit.collider, &trigger);

    // A ray that starts inside a collider does not hit it.
    EXPECT_TRUE(Physics::Raycast({0, 0, 5}, kVectorBack, hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider, &trigger);
}

TEST_F(RaycastTest, CollidersFollowTheirObjects) {
    auto& box = Box("Box", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    // The box now covers x from 2.5 to 3.5, off the ray at x = 0. Scaling x by 8 below widens that
    // to -1 to 7, while the near face stays at z = 4.5.
    box.transform().position({3, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kVectorForward, hit)) << "moved away, no tick needed";
    box.transform().localScale({8, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kVectorForward, hit)) << "scaled back over the ray";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    box.enabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kVectorForward, hit));
    box.enabled(true);
    box.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kVectorForward, hit));
    box.gameObject().SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kVectorForward, hit));
    DestroyImmediate(box.gameObject());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kVectorForward, hit));
}

TEST_F(RaycastTest, RaycastAllSortedOneHitPerCollider) {
    Box("Far", {0, 0, 9}, {1, 1, 1});
    Box("Near", {0, 0, 3}, {1, 1, 1});
    auto& mesh = *Make("Ramp").AddComponent<MeshCollider>();
    // Two triangles facing -Z at z = 6 (clockwise seen from -Z).
    mesh.SetMesh({{-1, -1, 6}, {-1, 1, 6}, {1, 1, 6}, {1, -1, 6}}, {0, 1, 2, 0, 2, 3});
    // The hits lie at 2.5, 6 and 8.5, but the objects were made in the order Far, Near, Ramp, so
    // the result must be sorted. The ray also meets the ramp on the diagonal its two triangles
    // share, and still only one hit may come back for it.
    auto hits = Physics::RaycastAll({0, 0, 0}, kVectorForward);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "Near");
    EXPECT_EQ(hits[1].collider->name(), "Ramp");
    EXPECT_NEAR(hits[1].distance, 6, 1e-4f);
    EXPECT_NEAR(hits[1].normal.z, -1, 1e-4f);
    EXPECT_EQ(hits[2].collider->name(), "Far");
    // Back faces are not hit.
    auto back = Physics::RaycastAll({0, 0, 20}, kVectorBack);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].collider->name(), "Far");
}

TEST_F(RaycastTest, SphereCastAndOverlap) {
    Floor();
    auto& ball = *Make("Ball").AddComponent<SphereCollider>();
    ball.transform().position({0, 1, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, kVectorForward, hit, 10));
    EXPECT_EQ(hit.collider, &ball);
    // The distance is how far the centre of the cast sphere travels until contact: 4 - 0.5 - 0.5 =
    // 3.
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    // The centres are 0.8 apart, less than the two radii together, so the ball overlaps. The
    // sphere's lowest point is y = 0.5, clear of the floor; with radius 1.5 it reaches down to
    // -0.5.
    auto near = Physics::OverlapSphere({0, 1, 3.2f}, 0.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], &ball);
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 3.2f}, 1.5f).size(), 2u) << "floor too";
}

TEST_F(RaycastTest, LayerNamesAndMatrix) {
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    LayerMask::SetLayerName(9, "Monsters");
    EXPECT_EQ(LayerMask::GetMask({"Default", "Monsters"}), (1 << 0) | (1 << 9));
    // An unknown name adds no bit and logs a warning, so the mask is 0 and not a shift by -1.
    EXPECT_EQ(LayerMask::GetMask({"Nope"}), 0);
    EXPECT_TRUE(log().Contains("no layer is named 'Nope'", LogType::Warning));
    Physics::IgnoreLayerCollision(3, 9);
    // The pair was set as (3, 9) and is read as (9, 3), so the matrix has to be symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 3));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
    Physics::IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(log().Contains("outside 0-31", LogType::Error));
}

// Settings are per run.
TEST_F(RaycastTest, SettingsStartFromDefaults) {
    // These are settings that earlier tests change, such as the name of layer 9 and the pair 3 and
    // 9. The check therefore says most when the whole suite runs in one process.
    EXPECT_TRUE(Physics::queriesHitTriggers());
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 9));
    EXPECT_EQ(LayerMask::LayerToName(9), "");
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

TEST_F(RaycastTest, GeometryOfSolidCollidersFacesOutward) {
    auto& box = Box("Box", {1, 2, 3}, {2, 2, 2}, {0, 45, 0});
    auto& ball = *Make("Ball").AddComponent<SphereCollider>();
    auto& trigger = Box("Trigger", {0, 0, 0}, {1, 1, 1});
    trigger.isTrigger(true);
    EXPECT_FALSE(trigger.ContributesGeometry());
    for (GeometrySource* src : std::initializer_list<GeometrySource*>{&box, &ball}) {
        ASSERT_TRUE(src->ContributesGeometry());
        // With one vertex already in the list, the appended indices must be shifted by 1. An index
        // of 0 would point at this foreign vertex, which the check in the loop rules out.
        std::vector<Vector3> v{{9, 9, 9}};  // something already there
        std::vector<int> idx;
        src->AppendWorldTriangles(v, idx);
        ASSERT_GE(idx.size(), 36u);
        // GeometrySource gives no transform here, so the pointer is cast across to the Component
        // side of the same object.
        Vector3 center = dynamic_cast<Component*>(src)->transform().position();
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            ASSERT_GE(idx[i], 1);
            Vector3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
            // The cross product is the face normal given by the winding, and the other vector runs
            // from the centre to the middle of the triangle. A positive dot product means the face
            // points outward, which holds as a test because both shapes are convex and centred on
            // their transform.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - center), 0);
        }
    }
    box.enabled(false);
    EXPECT_FALSE(box.ContributesGeometry());
}

}  // namespace
