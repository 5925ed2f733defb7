/*
 * Checks materials, meshes and the two components that put them on an object, above all who shares
 * data and who owns a copy. A shared material or mesh is seen by everyone holding it, while asking
 * a component for its own makes a copy once and keeps it. The mesh tests mostly start from the
 * same quad, whose winding gives a normal toward -Z, and follow it through normals, bounds,
 * refused input and world-space triangles.
 */
#include "engine/rendering/Material.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"

#include "EngineTest.h"

using namespace engine;

namespace {

using MaterialMeshTest = testing_support::EngineTest;

// The quad a camera backdrop builds: corners and the two triangles facing the camera (-Z).
std::shared_ptr<Mesh> Quad() {
    // Each call builds a new mesh, so a test may change its quad freely. The corners run bottom
    // left, top left, bottom right, top right.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}});
    mesh->triangles({1, 3, 2, 2, 0, 1});
    return mesh;
}

TEST_F(MaterialMeshTest, MaterialPropertiesByNameWithDefaults) {
    Material m("Dither");
    EXPECT_FALSE(m.HasProperty("_ResX"));
    EXPECT_EQ(m.GetFloat("_ResX"), 0.0f);
    EXPECT_EQ(m.GetColor("_MainColor"), Color::clear());
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1, 1));
    m.SetFloat("_ResX", 320);
    m.SetInt("prec", 4);
    m.SetColor("_MainColor", {1, 0.5f, 0, 0.8f});
    // The short forms write to fixed names: the offset goes to _MainTex and the colour to _Color,
    // which is separate from the _MainColor set above.
    m.mainTextureOffset({0.25f, -1});
    m.color(Color::red());
    EXPECT_EQ(m.GetFloat("_ResX"), 320.0f);
    EXPECT_EQ(m.GetInt("prec"), 4);
    EXPECT_EQ(m.GetColor("_MainColor"), Color(1, 0.5f, 0, 0.8f));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.25f, -1));
    EXPECT_EQ(m.GetColor("_Color"), Color::red());
    EXPECT_TRUE(m.HasProperty("prec"));
    // Kinds are separate: a float of a name is not its int.
    EXPECT_EQ(m.GetInt("_ResX"), 0);
}

TEST_F(MaterialMeshTest, RenderersShareMaterialsUntilOneAsksForItsOwn) {
    auto shared = std::make_shared<Material>("Wall");
    shared->color(Color::gray());
    auto& a = *Make("A").AddComponent<MeshRenderer>();
    auto& b = *Make("B").AddComponent<MeshRenderer>();
    a.sharedMaterial(shared);
    b.sharedMaterials({shared});
    shared->color(Color::red());
    EXPECT_EQ(b.sharedMaterial()->color(), Color::red());

    // The first call copies the shared material as it is now, already red, and puts the copy in
    // the renderer's slot. That is why sharedMaterial on the same renderer returns the copy
    // afterwards, while b keeps the original.
    auto own = a.material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Wall (Instance)");
    EXPECT_EQ(own->color(), Color::red());
    own->color(Color::blue());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(a.material(), own);  // the same copy from then on
    EXPECT_EQ(a.sharedMaterial(), own);
    EXPECT_EQ(b.sharedMaterial(), shared);

    auto& none = *Make("C").AddComponent<MeshRenderer>();
    EXPECT_EQ(none.material(), nullptr);
    EXPECT_TRUE(log().Contains("MeshRenderer on 'C' has no material", LogType::Error));
}

TEST_F(MaterialMeshTest, QuadNormalsFaceTheViewerAndBoundsFitTheVertices) {
    auto mesh = Quad();
    mesh->RecalculateNormals();
    ASSERT_EQ(mesh->normals().size(), 4u);
    // For the triangle 1, 3, 2 the edges are (1, 0, 0) and (1, -1, 0), and their cross product is
    // (0, 0, -1).
    for (const auto& n : mesh->normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
    EXPECT_EQ(mesh->bounds().center, Vector3(0, 0, 0));
    EXPECT_EQ(mesh->bounds().size(), Vector3(1, 1, 0));
    // Moving the vertices recomputes the bounds.
    mesh->vertices({{0, 0, 5}, {0, 2, 5}, {4, 0, 5}, {4, 2, 6}});
    EXPECT_EQ(mesh->bounds().min(), Vector3(0, 0, 5));
    EXPECT_EQ(mesh->bounds().max(), Vector3(4, 2, 6));
}

TEST_F(MaterialMeshTest, BadTriangleListsAreRefused) {
    auto mesh = Quad();
    mesh->name = "Quad";
    // One list is not a multiple of three, one names vertex 4 of a mesh with vertices 0 to 3, and
    // one has a negative index. Each is refused whole, and the old six indices stay.
    for (const std::vector<int>& bad :
         {std::vector<int>{0, 1}, std::vector<int>{0, 1, 4}, std::vector<int>{-1, 0, 1}}) {
        mesh->triangles(bad);
        EXPECT_EQ(mesh->triangles().size(), 6u);
    }
    EXPECT_EQ(Errors(), 3);
    mesh->vertices({{0, 0, 0}, {1, 0, 0}});  // fewer vertices than the triangles name
    EXPECT_TRUE(mesh->triangles().empty());
    mesh->normals({{0, 0, 1}});  // one normal for two vertices
    EXPECT_TRUE(mesh->normals().empty());
    // The two faults since the last count add one error each: triangles dropped because their
    // vertices are gone, and normals that do not match the vertex count.
    EXPECT_EQ(Errors(), 5);
    mesh->RecalculateNormals();  // no triangles: zero normals, no fault
    EXPECT_EQ(mesh->normals().size(), 2u);
}

TEST_F(MaterialMeshTest, MeshFilterHandsOverWorldTriangles) {
    auto& obj = Make("Floor");
    obj.transform().position({10, 0, 0});
    obj.transform().localScale({2, 2, 2});
    auto& filter = *obj.AddComponent<MeshFilter>();
    GeometrySource& source = filter;
    EXPECT_FALSE(source.ContributesGeometry());  // no mesh yet
    filter.sharedMesh(Quad());
    EXPECT_TRUE(source.ContributesGeometry());

    std::vector<Vector3> vertices{{0, 0, 0}};  // something already there
    std::vector<int> indices;
    source.AppendWorldTriangles(vertices, indices);
    ASSERT_EQ(vertices.size(), 5u);
    // The corner (-0.5, -0.5, 0) is scaled by 2 and moved by 10 along x: (9, -1, 0).
    EXPECT_EQ(vertices[1], Vector3(9, -1, 0));
    // The quad's 1, 3, 2, 2, 0, 1 are each raised by 1 for the vertex that was there before.
    EXPECT_EQ(indices, (std::vector<int>{2, 4, 3, 3, 1, 2}));

    // A mirroring scale keeps the faces' outside clockwise.
    obj.transform().localScale({-1, 1, 1});
    vertices.clear();
    indices.clear();
    source.AppendWorldTriangles(vertices, indices);
    // Mirroring x alone would turn the cross product to +Z, so the indices must be reordered for
    // the face to keep its side.
    Vector3 n = glm::cross(vertices[indices[1]] - vertices[indices[0]], vertices[indices[2]] - vertices[indices[0]]);
    EXPECT_LT(n.z, 0);

    obj.SetActive(false);
    EXPECT_FALSE(source.ContributesGeometry());
}

TEST_F(MaterialMeshTest, MeshFilterOwnMeshIsACopy) {
    auto& filter = *Make("Q").AddComponent<MeshFilter>();
    auto shared = Quad();
    filter.sharedMesh(shared);
    auto own = filter.mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->vertices(), shared->vertices());
    // The copy is made once; a second call returns the same mesh.
    EXPECT_EQ(filter.mesh(), own);
    auto built = std::make_shared<Mesh>();
    filter.mesh(built);
    EXPECT_EQ(filter.mesh(), built);
    // A mesh assigned through mesh is taken as it is, without a copy, and replaces the shared one
    // too.
    EXPECT_EQ(filter.sharedMesh(), built);
}

TEST_F(MaterialMeshTest, RendererBoundsAndVisibility) {
    auto& obj = Make("Q");
    obj.transform().position({0, 1, 3});
    auto& renderer = *obj.AddComponent<MeshRenderer>();
    // A renderer with no mesh filter beside it has nothing to draw and is not visible.
    EXPECT_FALSE(renderer.isVisible());
    obj.AddComponent<MeshFilter>()->sharedMesh(Quad());
    EXPECT_TRUE(renderer.isVisible());
    // The bounds are in world space: the quad is centred on its own origin, so the centre is the
    // object's position.
    EXPECT_EQ(renderer.bounds().center, Vector3(0, 1, 3));
    EXPECT_EQ(renderer.bounds().size(), Vector3(1, 1, 0));
    renderer.enabled(false);
    EXPECT_FALSE(renderer.isVisible());
}

}  // namespace
