// Models from glTF files the test writes, loaded into the scene and drawn.
#include <cstring>
#include <fstream>

#include "engine/model/GltfLoader.h"

#include "GlTest.h"

using namespace engine;

namespace {

class GltfLoaderTest : public testing_support::GlTest {
protected:
    // A 2 x 2 quad facing -Z (glTF's winding), red, on the child node "Head" of the node "Body".
    std::string WriteModel(const std::string& accessorCount = "4", const std::string& nodes = "",
                           const std::string& file = "model.gltf") {
        // The sizes here are repeated by hand in the JSON below: 12 floats take 48 bytes, 6
        // sixteen-bit indices take 12 more, 60 in all, with the indices starting at byte 48.
        // Component types 5126 and 5123 are glTF's float and unsigned short. A change to either
        // array must be carried through to those numbers.
        const float positions[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
        const std::uint16_t indices[6] = {0, 2, 1, 0, 3, 2};
        std::ofstream bin(TempDir() / "model.bin", std::ios::binary);
        bin.write(reinterpret_cast<const char*>(positions), sizeof positions);
        bin.write(reinterpret_cast<const char*>(indices), sizeof indices);
        // Closing flushes the bytes, so the loader finds the whole buffer on disk.
        bin.close();
        const std::string path = (TempDir() / file).string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when its path is returned.
        std::ofstream(path) << R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": )"
                            << (nodes.empty() ? R"([{"name": "Body", "translation": [0, 0, 3], "children": [1]},
            {"name": "Head", "translation": [0.5, 0, 0], "mesh": 0}])"
                                              : nodes)
                            << R"(,
  "meshes": [{"name": "Quad", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
  "materials": [{"name": "Red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}, "emissiveFactor": [1, 0, 0]}],
  "buffers": [{"uri": "model.bin", "byteLength": 60}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 12}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": )"
                            << accessorCount << R"(, "type": "VEC3", "min": [-1, -1, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 6, "type": "SCALAR"}]
})";
        return path;
    }
    int ObjectCount() {
        int n = 0;
        // The comma operator counts the object first and then returns true from the visitor.
        ForEachSceneObject([&](SceneObject&) { return ++n, true; });
        return n;
    }
};

TEST_F(GltfLoaderTest, LoadsTheHierarchyAndDrawsItFacingTheCamera) {
    MakeCamera();
    SceneObject* model = GltfLoader::Load(WriteModel());
    ASSERT_NE(model, nullptr);
    // The root object takes the file's name without its extension, and the file's own nodes hang
    // below it.
    EXPECT_EQ(model->name(), "model");
    Transform* head = model->transform().Find("Body/Head");
    ASSERT_NE(head, nullptr);
    // Body's (0, 0, 3) and Head's (0.5, 0, 0) add up to (0.5, 0, 3) in the file; negating x gives
    // -0.5.
    EXPECT_NEAR(head->position().x, -0.5f, 1e-5f) << "X is mirrored into the left-handed world";
    EXPECT_NEAR(head->position().z, 3.0f, 1e-5f);
    ASSERT_NE(head->gameObject().GetComponent<MeshRenderer>(), nullptr);
    Tick();
    // The quad reaches one unit to each side of x = -0.5, from -1.5 to 0.5, so the centre of the
    // screen falls on it.
    const Color32 centre = screen().GetPixel32(kWidth / 2, kHeight / 2);
    // The fixture's ambient light is black and no light is made, so the red comes from the
    // emissive factor. Mirroring one axis reverses a triangle's winding, which the loader has to
    // make up for.
    EXPECT_GT(centre.r, 200) << "the front face is drawn, so the winding survived the mirroring";
    EXPECT_LT(centre.g, 20);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GltfLoaderTest, MalformedFilesAreLoggedAndLoadNothing) {
    const int before = ObjectCount();
    struct Case {
        const char* what;
        std::string path;
        const char* message;
    };
    std::ofstream(TempDir() / "garbage.gltf") << "{ this is not json";
    const std::string garbage = (TempDir() / "garbage.gltf").string();
    // Every file is written while this list is built, before the first load, so each needs its own
    // name; model.bin is shared and rewritten with the same bytes. A count of 40 asks for 40 * 12
    // = 480 bytes from a 48 byte view. Node 7 is named in a list of one, and in the last case A
    // and B are each other's children, which must end in an error and not in endless descent.
    for (const auto& c :
         {Case{"not JSON", garbage, "is malformed"},
          Case{"accessor past its buffer", WriteModel("40", "", "long.gltf"), "reaches past its buffer"},
          Case{"a node that does not exist", WriteModel("4", R"([{"name": "Body", "children": [7]}])", "orphan.gltf"),
               "node 7 does not exist"},
          Case{"a cycle",
               WriteModel("4", R"([{"name": "A", "children": [1]}, {"name": "B", "children": [0]}])", "cycle.gltf"),
               "appears twice"}}) {
        // Clearing the log keeps a message of the previous case from satisfying this one.
        log().Clear();
        EXPECT_EQ(GltfLoader::Load(c.path), nullptr) << c.what;
        EXPECT_TRUE(log().Contains(c.message)) << c.what;
        EXPECT_TRUE(log().Contains("nothing of it is loaded")) << c.what;
        // An unchanged count shows that no half-built objects were left in the scene.
        EXPECT_EQ(ObjectCount(), before) << c.what;
    }
}

TEST_F(GltfLoaderTest, AMissingModelIsNamedAndDrawnAsAMagentaBox) {
    MakeCamera();
    SceneObject* placeholder = GltfLoader::Load((TempDir() / "nowhere.gltf").string());
    // A missing file differs from a malformed one: the caller gets a placeholder object instead of
    // null, and can place it like a loaded model.
    ASSERT_NE(placeholder, nullptr);
    placeholder->transform().position({0, 0, 3});
    Tick();
    EXPECT_TRUE(log().Contains("nowhere.gltf' not found; drawn as a magenta box"));
    EXPECT_EQ(screen().GetPixel32(kWidth / 2, kHeight / 2), (Color32{255, 0, 255, 255}));
}

}  // namespace
