/*
 * Checks a quad that hangs under a camera and is shaped so that its four corners meet the corners
 * of the screen at a chosen depth. MakeQuad builds the camera and quad, a tick lets the component
 * create its mesh, and OnScreen projects the vertices back to pixels for ExpectCorners to compare.
 * The remaining tests follow the shared material's alpha and the renderer's enabled flag through
 * LerpAlpha, Draw and destruction, and then repeat the calls with the parts missing.
 */
#include <cmath>

#include "engine/rendering/Material.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/effects/CameraQuad.h"

#include "RetroEffectsFixture.h"

using namespace engine;
using effects_test::RetroEffectsTest;
using game::CameraQuad;

namespace {

class CameraQuadTest : public RetroEffectsTest {
protected:
    void SetUp() override {
        RetroEffectsTest::SetUp();
        // Pictures are not needed here; the quad works on the camera's geometry.
        RenderService::Current()->renderer(nullptr);
    }
    /// A turned, moved camera with the quad as a child, so the local-space conversion matters.
    CameraQuad& MakeQuad(float dist = 2, bool filter = true, bool renderer = true) {
        // The filter and renderer are added before the CameraQuad, and its fields are filled in
        // while the scope is still open. A test can therefore still change or clear them before
        // the first tick.
        BuildScope scope;
        Camera& cam = MakeCamera();
        cam.transform().position({3, 1.5f, -2});
        cam.transform().rotation(Euler(10, 35, 0));
        auto& obj = Make("ItemQuad", &cam.transform());
        obj.transform().localPosition({0.2f, -0.1f, 0.5f});
        if (filter) obj.AddComponent<MeshFilter>();
        if (renderer) obj.AddComponent<MeshRenderer>()->sharedMaterial(material);
        auto* q = obj.AddComponent<CameraQuad>();
        q->cam = &cam;
        q->mat = material;
        q->maxAlpha = 0.8f;
        q->dist = dist;
        return *q;
    }
    /// Where each vertex lands on the camera's screen (x, y in pixels, z the depth).
    static std::vector<Vector3> OnScreen(const CameraQuad& q) {
        std::vector<Vector3> out;
        // Mesh vertices are local to the quad, so they go to world space first and are projected
        // by the camera after that.
        for (const Vector3& v : q.quadMesh()->vertices())
            out.push_back(q.cam->WorldToScreenPoint(q.transform().TransformPoint(v)));
        return out;
    }
    // The expected order is (0,0), (0,h), (w,0), (w,h), and the triangle indices tested below rely
    // on it. The size assertion stops this helper before the loop can index past a shorter vertex
    // list.
    static void ExpectCorners(const CameraQuad& q, float depth) {
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        const Vector3 want[] = {{0, 0, depth}, {0, h, depth}, {w, 0, depth}, {w, h, depth}};
        auto got = OnScreen(q);
        ASSERT_EQ(got.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 0.05f) << "vertex " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 0.05f) << "vertex " << i;
            EXPECT_NEAR(got[i].z, want[i].z, 1e-4f) << "vertex " << i;
        }
    }
    // The starting alpha of 0.1 differs from every alpha expected later, so a call that writes
    // nothing cannot pass by luck. The three colour channels also differ from each other, which
    // exposes a mix-up between them.
    std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("QuadBackdrop");
        m->SetColor("_MainColor", Color(0.2f, 0.3f, 0.4f, 0.1f));
        return m;
    }();
};

TEST_F(CameraQuadTest, BeforeTheFirstFrameItBuildsAHiddenQuadCoveringTheView) {
    CameraQuad& q = MakeQuad(2);
    EXPECT_TRUE(q.Draw());  // until it starts
    Tick();
    ASSERT_NE(q.quadMesh(), nullptr);
    EXPECT_EQ(q.GetComponent<MeshFilter>()->sharedMesh(), q.quadMesh());
    // Both triangles share the diagonal between vertices 1 and 2, from (0,h) to (w,0), and use the
    // same winding. Reversing one of them would turn its face away from the camera.
    EXPECT_EQ(q.quadMesh()->triangles(), (std::vector<int>{1, 3, 2, 2, 0, 1}));
    ExpectCorners(q, 2);
    // Both triangles face the camera.
    ASSERT_EQ(q.quadMesh()->normals().size(), 4u);
    // The camera looks along its forward axis, so a normal that faces it points the opposite way.
    // The mesh normals are local and have to be turned into world space before the dot product
    // means anything.
    const Vector3 towardCamera = -q.cam->transform().forward();
    for (const Vector3& n : q.quadMesh()->normals())
        EXPECT_NEAR(glm::dot(Normalized(q.transform().TransformDirection(n)), towardCamera), 1, 1e-4f);
    // The limits start far outside any real vertex, so the first vertex replaces both. The mesh
    // bounds must match this box, which shows that they were computed from the current vertices.
    Vector3 lo(1e9f), hi(-1e9f);
    for (const Vector3& v : q.quadMesh()->vertices()) lo = glm::min(lo, v), hi = glm::max(hi, v);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(q.quadMesh()->bounds().min()[axis], lo[axis], 1e-4f);
        EXPECT_NEAR(q.quadMesh()->bounds().max()[axis], hi[axis], 1e-4f);
    }
    EXPECT_FALSE(q.Draw());
    EXPECT_FALSE(q.GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CameraQuadTest, ANewDistanceMovesTheCornersInTheSameFrameAndAnUnchangedOneRebuildsNothing) {
    CameraQuad& q = MakeQuad(2);
    Tick();
    q.dist = 7.5f;
    Tick();
    ExpectCorners(q, 7.5f);

    // The vertices hold still while dist does, even when the camera's view changes.
    const auto before = q.quadMesh()->vertices();
    // A wider view alone does not trigger a rebuild, so the old corners no longer meet the screen
    // edges until dist changes. The next change of dist then uses the new field of view.
    q.cam->fieldOfView(90);
    Ticks(3);
    EXPECT_EQ(q.quadMesh()->vertices(), before);
    q.dist = 3;
    Tick();
    ExpectCorners(q, 3);  // at the wider view now
}

TEST_F(CameraQuadTest, LerpAlphaScalesTheMaximumAndKeepsTheColour) {
    CameraQuad& q = MakeQuad();
    Tick();
    // The written alpha is the argument times maxAlpha: 0.5 * 0.8 = 0.4. Ending on 0 shows that
    // the result does not build on the alpha of the call before.
    for (auto [l, want] : {std::pair{0.5f, 0.4f}, {1.0f, 0.8f}, {0.0f, 0.0f}}) {
        q.LerpAlpha(l);
        const Color c = material->GetColor("_MainColor");
        EXPECT_FLOAT_EQ(c.a, want) << l;
        EXPECT_FLOAT_EQ(c.r, 0.2f);
        EXPECT_FLOAT_EQ(c.g, 0.3f);
        EXPECT_FLOAT_EQ(c.b, 0.4f);
    }
    EXPECT_TRUE(Messages::Call(q, "LerpAlpha", 0.25f));
    EXPECT_FLOAT_EQ(material->GetColor("_MainColor").a, 0.2f);
}

TEST_F(CameraQuadTest, DrawSwitchesTheRendererAndDestructionLeavesFullAlpha) {
    CameraQuad& q = MakeQuad();
    Tick();
    auto* renderer = q.GetComponent<MeshRenderer>();
    q.Draw(true);
    EXPECT_TRUE(q.Draw());
    EXPECT_TRUE(renderer->enabled());
    q.Draw(false);
    EXPECT_FALSE(q.Draw());
    EXPECT_FALSE(renderer->enabled());

    // The alpha is set to 0 first, so the 0.8 found after destruction can only come from the
    // component restoring maxAlpha on its way out. The material is shared and outlives the quad.
    q.LerpAlpha(0);
    Destroy(q.gameObject());
    Tick();
    EXPECT_FLOAT_EQ(material->GetColor("_MainColor").a, 0.8f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CameraQuadTest, MissingPartsAreReportedByNameAndNothingBreaks) {
    CameraQuad& bare = MakeQuad(2, false, false);
    // These are cleared before the first tick, so the component starts with all four parts
    // missing. Three are reported at that point, while the missing mat is reported only when
    // LerpAlpha needs it.
    bare.cam = nullptr;
    bare.mat = nullptr;
    Tick();
    EXPECT_EQ(log().Count("CameraQuad on 'ItemQuad': no MeshFilter on its object, so the quad has nothing to show",
                          LogType::Error),
              1);
    EXPECT_EQ(log().Count("CameraQuad on 'ItemQuad': no cam is set, so the quad cannot cover the view", LogType::Error),
              1);
    EXPECT_EQ(
        log().Count("CameraQuad on 'ItemQuad': no MeshRenderer on its object, so Draw changes nothing", LogType::Error),
        1);
    Ticks(3);  // an unchanged dist does not report again
    EXPECT_EQ(log().Count("CameraQuad on 'ItemQuad': no cam is set, so the quad cannot cover the view", LogType::Error),
              1);
    // The flag is remembered even though there is no renderer to switch.
    bare.Draw(true);
    EXPECT_TRUE(bare.Draw());
    bare.LerpAlpha(0.5f);
    EXPECT_EQ(log().Count("CameraQuad on 'ItemQuad': no mat is set, so its alpha cannot change", LogType::Error), 1);
    // The count is taken after the LerpAlpha report, so it also proves that restoring the alpha
    // during destruction stays silent when there is no mat.
    const int errors = Errors();
    Destroy(bare.gameObject());
    Tick();
    EXPECT_EQ(Errors(), errors);  // nothing more to report on the way out
}

}  // namespace
