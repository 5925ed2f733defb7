/*
 * Checks position, rotation, scale, hierarchy and active state on small trees of objects with
 * easily worked numbers. Tests set a pose or a parent through one call and read it back through
 * others, so the world and local views have to agree. The numbers rely on +Z being forward, +X
 * right, and a yaw of 90 degrees turning forward into right. Refused operations are checked
 * through the log as well as through the unchanged tree.
 */
#include "EngineTest.h"

using namespace engine;

namespace {

// Compares each component with an absolute tolerance, since rotations leave small rounding errors.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = testing_support::EngineTest;

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    auto& parent = Make("parent");
    parent.transform().position({10, 0, 0});
    parent.transform().rotation(Euler(0, 90, 0));
    parent.transform().localScale({2, 2, 2});
    auto& child = Make("child", &parent.transform());
    // Scale, rotation and position apply in that order: (0, 0, 1) doubles to (0, 0, 2), the yaw
    // turns it to (2, 0, 0), and the parent's position makes it (12, 0, 0).
    child.transform().localPosition({0, 0, 1});
    ExpectVec(child.transform().position(), {12, 0, 0});
    ExpectVec(child.transform().forward(), kVectorRight);
    ExpectVec(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction is rotated but not scaled: the result has length 1 although the parent's scale
    // is 2.
    ExpectVec(parent.transform().TransformDirection(kVectorForward), kVectorRight);
    parent.transform().position({0, 0, 0});  // children follow
    ExpectVec(child.transform().position(), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    auto& a = Make("a");
    a.transform().position({5, 0, 0});
    auto& b = Make("b");
    b.transform().position({1, 1, 1});
    // Passing true keeps the world position, so the local one becomes (1, 1, 1) - (5, 0, 0) = (-4,
    // 1, 1).
    b.transform().SetParent(&a.transform(), true);
    ExpectVec(b.transform().position(), {1, 1, 1});
    ExpectVec(b.transform().localPosition(), {-4, 1, 1});
    auto& c = Make("c");
    c.transform().position({1, 1, 1});
    // Passing false keeps the local (1, 1, 1), so the object moves to (6, 1, 1) in the world.
    c.transform().SetParent(&a.transform(), false);
    ExpectVec(c.transform().position(), {6, 1, 1});
    EXPECT_EQ(a.transform().childCount(), 2);
    EXPECT_EQ(a.transform().GetChild(1), &c.transform());
    // Without the second argument the world pose is kept: the position stays (6, 1, 1).
    c.transform().SetParent(nullptr);
    EXPECT_EQ(a.transform().childCount(), 1);
    ExpectVec(c.transform().position(), {6, 1, 1});
}

TEST_F(TransformTest, FindByNameAndPathAndBadIndices) {
    auto& root = Make("Canvas");
    auto& panel = Make("Panel", &root.transform());
    Make("Button_E", &panel.transform());
    EXPECT_EQ(root.transform().Find("Panel/Button_E")->name(), "Button_E");
    EXPECT_EQ(root.transform().Find("Button_E"), nullptr);  // direct children only
    EXPECT_EQ(root.transform().Find("Panel/Nope"), nullptr);
    EXPECT_EQ(root.transform().GetChild(3), nullptr);
    EXPECT_TRUE(log().Contains("GetChild(3) on 'Canvas'", LogType::Error));
    // GetChild(0) is Button_E, the panel's own child. The call is refused and the panel stays
    // under the canvas.
    panel.transform().SetParent(&panel.transform().GetChild(0)->transform());  // would make a cycle
    EXPECT_TRUE(log().Contains("own descendant", LogType::Error));
    EXPECT_EQ(panel.transform().parent(), &root.transform());
}

TEST_F(TransformTest, RotateLookAtAndAxes) {
    auto& o = Make();
    o.transform().Rotate({0, 90, 0});
    ExpectVec(o.transform().forward(), kVectorRight);
    o.transform().Rotate(kVectorRight, 90, Space::Self);  // pitch about its own right (world -Z)
    ExpectVec(o.transform().forward(), kVectorDown);
    // Reset first, so the half turn below starts from plain forward.
    o.transform().rotation(kQuaternionIdentity);
    o.transform().Rotate(kVectorUp, 180, Space::World);
    ExpectVec(o.transform().forward(), kVectorBack);
    o.transform().position({0, 0, 0});
    o.transform().LookAt(Vector3(0, 0, 5));
    ExpectVec(o.transform().forward(), kVectorForward);
    o.transform().forward({1, 0, 0});
    ExpectVec(o.transform().right(), kVectorBack);
    EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    auto& off = Make("off");
    off.SetActive(false);
    auto& o = Make("o");
    o.transform().SetParent(&off.transform());
    EXPECT_FALSE(o.activeInHierarchy());
    // Only the inactive parent held the object back; its own flag was untouched, so detaching is
    // enough to make it active again.
    o.transform().SetParent(nullptr);
    EXPECT_TRUE(o.activeInHierarchy());
}

}  // namespace
