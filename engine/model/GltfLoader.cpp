/*
 * Loads a glTF or GLB model and builds it as a tree of scene objects. tinygltf parses the file,
 * then materials and meshes are converted into a Built, the node hierarchy is checked, and only
 * after that are objects created. Helpers report bad content by throwing Malformed, which Load
 * turns into a logged error and a null result. glTF is right-handed and the engine left-handed, so
 * X is mirrored in vertices, normals and node poses alike, and these places must stay in step. A
 * missing file gives a magenta box instead of null.
 */
#include "engine/model/GltfLoader.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <tiny_gltf.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/Primitives.h"
#include "engine/rendering/Texture2D.h"

namespace engine {

namespace {

// A type of its own lets Load catch faults in the file's content while other exceptions pass
// through to the caller.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The bytes of element i of an accessor, checked against its buffer view and buffer.
struct AccessorView {
    // Points into the model's buffer without owning it, so a view must not outlive the
    // tinygltf::Model.
    const unsigned char* data = nullptr;
    // stride is the distance in bytes between the starts of neighbouring elements and may exceed
    // the element size when attributes are interleaved.
    std::size_t stride = 0, count = 0;
    int componentType = 0, components = 0;
};

int ComponentSize(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_INT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        // Zero marks a type that is not handled here, such as double; View turns it into a
        // Malformed.
        default: return 0;
    }
}

// Follows the chain from accessor to buffer view to buffer, checking each index before using it. A
// wantComponents of 0 accepts any component count. An accessor without a buffer view is refused.
AccessorView View(const tinygltf::Model& model, int index, int wantComponents) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
        throw Malformed("accessor " + std::to_string(index) + " does not exist");
    const auto& a = model.accessors[static_cast<std::size_t>(index)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
        throw Malformed("accessor " + std::to_string(index) + " has no buffer view");
    const auto& v = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(model.buffers.size()))
        throw Malformed("buffer view " + std::to_string(a.bufferView) + " has no buffer");
    const auto& b = model.buffers[static_cast<std::size_t>(v.buffer)];
    AccessorView out;
    out.componentType = a.componentType;
    out.components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    const int size = ComponentSize(a.componentType);
    if (size == 0 || out.components <= 0 || (wantComponents && out.components != wantComponents))
        throw Malformed("accessor " + std::to_string(index) + " has an unexpected type");
    const std::size_t element = static_cast<std::size_t>(size * out.components);
    // A byteStride of 0 means the elements are tightly packed.
    out.stride = v.byteStride ? v.byteStride : element;
    out.count = a.count;
    const std::size_t begin = v.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a whole stride: 10 elements of 12 bytes with
    // a stride of 24 need 9 * 24 + 12 = 228. The zero case keeps count - 1 from wrapping round.
    const std::size_t need = a.count == 0 ? 0 : (a.count - 1) * out.stride + element;
    if (out.stride < element || begin + need > v.byteOffset + v.byteLength ||
        v.byteOffset + v.byteLength > b.data.size())
        throw Malformed("accessor " + std::to_string(index) + " reaches past its buffer");
    out.data = b.data.data() + begin;
    return out;
}

// Copies the accessor into one packed array, dropping any interleaving, so callers can index it as
// i * components. Integer data is refused, not converted.
std::vector<float> Floats(const tinygltf::Model& model, int index, int components) {
    const AccessorView v = View(model, index, components);
    if (v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
        throw Malformed("accessor " + std::to_string(index) + " is not float");
    std::vector<float> out(v.count * static_cast<std::size_t>(components));
    // memcpy is used because the source bytes need not be aligned for float.
    for (std::size_t i = 0; i < v.count; ++i)
        std::memcpy(&out[i * static_cast<std::size_t>(components)], v.data + i * v.stride,
                    sizeof(float) * static_cast<std::size_t>(components));
    return out;
}

// Widens 8, 16 and 32 bit indices to int. Each is compared with vertexCount, because the triangles
// later index the vertex array directly.
std::vector<int> Indices(const tinygltf::Model& model, int index, std::size_t vertexCount) {
    const AccessorView v = View(model, index, 1);
    std::vector<int> out(v.count);
    for (std::size_t i = 0; i < v.count; ++i) {
        const unsigned char* p = v.data + i * v.stride;
        std::uint32_t value;
        switch (v.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = *p; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t s;
                std::memcpy(&s, p, 2);
                value = s;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&value, p, 4); break;
            // Signed and float types get past View, which knows their size, and are turned away
            // here.
            default: throw Malformed("indices of accessor " + std::to_string(index) + " are not unsigned");
        }
        if (value >= vertexCount) throw Malformed("an index names a vertex past the last one");
        out[i] = static_cast<int>(value);
    }
    if (out.size() % 3 != 0) throw Malformed("a triangle list's length is not a multiple of 3");
    return out;
}

// One drawable piece of a glTF mesh. material indexes the file's material list, and -1 means the
// primitive names none.
struct Part {
    std::shared_ptr<Mesh> mesh;
    int material = -1;
};

// Turns each triangle primitive into its own Mesh, since each can have its own material. Skipped
// primitives leave no gap, so the result may be shorter than the primitive list or even empty.
std::vector<Part> BuildMesh(const tinygltf::Model& model, const tinygltf::Mesh& source) {
    std::vector<Part> parts;
    for (const auto& primitive : source.primitives) {
        // A mode of -1 is treated as a triangle list too. Strips, fans, lines and points only cost
        // a warning, whereas broken data rejects the whole file.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
            Log::Warning("glTF mesh '" + source.name + "': a primitive that is not a triangle list is skipped");
            continue;
        }
        auto position = primitive.attributes.find("POSITION");
        if (position == primitive.attributes.end())
            throw Malformed("mesh '" + source.name + "' has a primitive without positions");
        const auto p = Floats(model, position->second, 3);
        const std::size_t n = p.size() / 3;
        std::vector<Vector3> vertices(n);
        for (std::size_t i = 0; i < n; ++i)
            vertices[i] = {-p[i * 3], p[i * 3 + 1], p[i * 3 + 2]};  // right- to left-handed
        std::vector<int> triangles;
        if (primitive.indices >= 0) triangles = Indices(model, primitive.indices, n);
        else {
            // Without indices, each run of three vertices is one triangle, so the count must
            // divide by 3.
            if (n % 3 != 0)
                throw Malformed("mesh '" + source.name + "' has a vertex count that is not a multiple of 3");
            for (std::size_t i = 0; i < n; ++i) triangles.push_back(static_cast<int>(i));
        }
        // The mirror leaves glTF's counter-clockwise fronts counter-clockwise on screen; ours wind clockwise.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) std::swap(triangles[i + 1], triangles[i + 2]);
        auto mesh = std::make_shared<Mesh>();
        mesh->name = source.name;
        mesh->vertices(std::move(vertices));
        mesh->triangles(std::move(triangles));
        if (auto normal = primitive.attributes.find("NORMAL"); normal != primitive.attributes.end()) {
            const auto f = Floats(model, normal->second, 3);
            // Normals are matched to vertices by position in the array, so a different count would
            // read out of range or pair them wrongly.
            if (f.size() != n * 3)
                throw Malformed("mesh '" + source.name + "' has normals for a different vertex count");
            std::vector<Vector3> normals(n);
            // Normals are mirrored in X just as the positions are, or lighting would not fit the
            // surface.
            for (std::size_t i = 0; i < n; ++i) normals[i] = {-f[i * 3], f[i * 3 + 1], f[i * 3 + 2]};
            mesh->normals(std::move(normals));
        } else {
            // Comes after the vertices and triangles are set, so the normals follow the mirrored
            // positions and the swapped winding.
            mesh->RecalculateNormals();
        }
        if (auto uv = primitive.attributes.find("TEXCOORD_0"); uv != primitive.attributes.end()) {
            const auto f = Floats(model, uv->second, 2);
            if (f.size() != n * 2)
                throw Malformed("mesh '" + source.name + "' has texture coordinates for a different vertex count");
            std::vector<Vector2> uvs(n);
            for (std::size_t i = 0; i < n; ++i)
                uvs[i] = {f[i * 2], 1.0f - f[i * 2 + 1]};  // glTF's v runs down the picture
            mesh->uv(std::move(uvs));
        }
        parts.push_back({std::move(mesh), primitive.material});
    }
    return parts;
}

// Has three outcomes: null when no texture is named, an exception when an index is out of range,
// and the placeholder when the picture itself is unusable. A missing picture therefore doesn't
// cost the whole model. Each call makes a new copy, even for a picture that several materials use.
std::shared_ptr<RenderTarget> Picture(const tinygltf::Model& model, int textureIndex, const std::string& file) {
    if (textureIndex < 0) return nullptr;
    if (textureIndex >= static_cast<int>(model.textures.size()))
        throw Malformed("texture " + std::to_string(textureIndex) + " does not exist");
    const int source = model.textures[static_cast<std::size_t>(textureIndex)].source;
    if (source < 0 || source >= static_cast<int>(model.images.size())) throw Malformed("a texture has no picture");
    const auto& image = model.images[static_cast<std::size_t>(source)];
    // The copy below reads four 8-bit channels per pixel, so other layouts and short data are sent
    // to the placeholder; a 2 by 2 picture needs 16 bytes.
    if (image.image.empty() || image.width <= 0 || image.height <= 0 || image.component != 4 || image.bits != 8 ||
        image.image.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        Log::Error("glTF '" + file + "': picture '" + (image.uri.empty() ? image.name : image.uri) +
                   "' couldn't be had; drawn as the magenta placeholder");
        return Texture2D::Placeholder()->picture;
    }
    auto target =
        std::make_shared<RenderTarget>(image.width, image.height, image.name.empty() ? image.uri : image.name);
    auto& px = target->pixels();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p =
                &image.image[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4];
            // Rows are stored bottom first: in a picture 4 high, row 0 goes to row 3. This pairs
            // with the 1 - v in BuildMesh, and changing only one of them would turn textures
            // upside down.
            px[static_cast<std::size_t>(image.height - 1 - y) * static_cast<std::size_t>(image.width) +
               static_cast<std::size_t>(x)] = {p[0], p[1], p[2], p[3]};
        }
    return target;
}

// Carries over base colour, base texture, emission and blending; the other glTF material
// properties are not read.
std::shared_ptr<Material> BuildMaterial(const tinygltf::Model& model, const tinygltf::Material& m,
                                        const std::string& file) {
    auto material = std::make_shared<Material>(m.name.empty() ? "glTF material" : m.name);
    const auto& f = m.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4)
        material->color(Color(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                              static_cast<float>(f[3])));
    if (auto picture = Picture(model, m.pbrMetallicRoughness.baseColorTexture.index, file))
        material->mainTexture(picture);
    // Black emission is left unset, so the property is written only when some channel gives light.
    if (m.emissiveFactor.size() == 3 && (m.emissiveFactor[0] > 0 || m.emissiveFactor[1] > 0 || m.emissiveFactor[2] > 0))
        material->SetColor("_EmissionColor",
                           Color(static_cast<float>(m.emissiveFactor[0]), static_cast<float>(m.emissiveFactor[1]),
                                 static_cast<float>(m.emissiveFactor[2]), 1));
    // Only BLEND is acted on; the other alpha modes leave the material's setting as it was.
    if (m.alphaMode == "BLEND") material->SetFloat("_Surface", 1);
    return material;
}

// Everything of the file in memory first, so a fault found anywhere leaves the scene untouched.
struct Built {
    // Indexed by glTF mesh number, then by part. A mesh without usable primitives still takes its
    // place as an empty list, or node.mesh would point at the wrong entry.
    std::vector<std::vector<Part>> meshes;
    // In the file's order, as Part::material indexes it directly.
    std::vector<std::shared_ptr<Material>> materials;
};

// A node gives its pose either as a matrix or as separate translation, rotation and scale, with
// identity for whatever is absent. Both forms end in the same mirroring step.
void Pose(Transform& t, const tinygltf::Node& node) {
    Vector3 position(0), scale(1);
    Quaternion rotation(1, 0, 0, 0);
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        // glTF and GLM both store matrices by column, so the 16 values copy straight across.
        for (int i = 0; i < 16; ++i)
            glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        glm::vec3 skew;
        glm::vec4 perspective;
        // Skew and perspective are discarded, as they have no counterpart in the Transform fields
        // set here.
        glm::decompose(m, scale, rotation, position, skew, perspective);
    } else {
        if (node.translation.size() == 3)
            position = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                        static_cast<float>(node.translation[2])};
        if (node.rotation.size() == 4)
            rotation = Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                  static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        if (node.scale.size() == 3)
            scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                     static_cast<float>(node.scale[2])};
    }
    // Mirroring X: x of positions flips, and rotations turn the other way about Y and Z.
    t.localPosition({-position.x, position.y, position.z});
    // A 90 degree turn about Y, with y = 0.707, becomes -90 degrees with y = -0.707, while a turn
    // about X is unchanged. Scale needs no change under the mirror.
    t.localRotation(Quaternion(rotation.w, rotation.x, -rotation.y, -rotation.z));
    t.localScale(scale);
}

// Nodes that name the same mesh share its Mesh and Material objects, so altering one of these
// shows on all of them. A part without a valid material gets a fresh default one.
void Attach(SceneObject& o, const Part& part, const Built& built) {
    o.AddComponent<MeshFilter>()->sharedMesh(part.mesh);
    std::shared_ptr<Material> material;
    if (part.material >= 0 && part.material < static_cast<int>(built.materials.size()))
        material = built.materials[static_cast<std::size_t>(part.material)];
    else material = std::make_shared<Material>("glTF default");  // white, as glTF's default material
    o.AddComponent<MeshRenderer>()->sharedMaterial(std::move(material));
}

// Creates the object for one node, then its children. The indices are used unchecked, so
// CheckNodes must have passed for this root first.
void MakeNode(const tinygltf::Model& model, int index, Transform* parent, const Built& built, int depth) {
    const auto& node = model.nodes[static_cast<std::size_t>(index)];
    SceneObject& o = SceneObject::Create(node.name.empty() ? "Node" + std::to_string(index) : node.name, parent);
    Pose(o.transform(), node);
    if (node.mesh >= 0) {
        const auto& parts = built.meshes[static_cast<std::size_t>(node.mesh)];
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // The first part sits on the node itself and the rest on child objects, as each needs
            // its own filter and renderer: three parts of Body give Body, Body_1 and Body_2.
            if (i == 0) {
                Attach(o, parts[i], built);
            } else {
                SceneObject& extra = SceneObject::Create(o.name() + "_" + std::to_string(i), &o.transform());
                Attach(extra, parts[i], built);
            }
        }
    }
    for (int child : node.children) MakeNode(model, child, &o.transform(), built, depth + 1);
}

// Walks the hierarchy before anything is created. Nodes that no root reaches are neither checked
// nor built.
void CheckNodes(const tinygltf::Model& model, int index, int depth, std::vector<char>& seen) {
    if (index < 0 || index >= static_cast<int>(model.nodes.size()))
        throw Malformed("node " + std::to_string(index) + " does not exist");
    // One seen list serves all roots, so a node with two parents is caught as well as a cycle. The
    // mark is set before descending, or a cycle would run on to the depth limit.
    if (seen[static_cast<std::size_t>(index)])
        throw Malformed("node " + std::to_string(index) + " appears twice in the hierarchy");
    // Bounds the recursion here and in MakeNode; roots have depth 0, so 257 levels are accepted.
    if (depth > 256) throw Malformed("the node hierarchy is too deep");
    seen[static_cast<std::size_t>(index)] = 1;
    const auto& node = model.nodes[static_cast<std::size_t>(index)];
    if (node.mesh >= static_cast<int>(model.meshes.size()))
        throw Malformed("node " + std::to_string(index) + " names a missing mesh");
    for (int child : node.children) CheckNodes(model, child, depth + 1, seen);
}

}  // namespace

// Returns the new root, named after the file. Callers must handle null, which means the file
// exists but could not be used.
SceneObject* GltfLoader::Load(const std::string& path, Transform* parent) {
    const std::string stem = std::filesystem::path(path).stem().string();
    std::error_code ec;
    // The error_code overload reports file system errors as false instead of throwing, so an
    // unreadable path is treated like a missing file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Model '" + path + "' not found; drawn as a magenta box");
        SceneObject& o = SceneObject::Create(stem.empty() ? "Model" : stem, parent);
        o.AddComponent<MeshFilter>()->sharedMesh(Primitives::Box());
        o.AddComponent<MeshRenderer>();  // no material: the renderer draws it magenta
        return &o;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    const bool binary = std::filesystem::path(path).extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, path)
                           : loader.LoadASCIIFromFile(&model, &error, &warning, path);
    if (!warning.empty()) Log::Warning("glTF '" + path + "': " + warning);
    try {
        // Thrown inside the try so that a parse failure is logged and returned the same way as bad
        // content.
        if (!ok) throw Malformed(error.empty() ? "not a glTF file" : error);
        Built built;
        for (const auto& m : model.materials) built.materials.push_back(BuildMaterial(model, m, path));
        for (const auto& m : model.meshes) built.meshes.push_back(BuildMesh(model, m));
        // A negative defaultScene means the file names none, and the first scene is taken. With no
        // scenes at all, the result is a root without children.
        int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
        std::vector<int> roots;
        if (!model.scenes.empty()) {
            if (sceneIndex >= static_cast<int>(model.scenes.size()))
                throw Malformed("the default scene does not exist");
            roots = model.scenes[static_cast<std::size_t>(sceneIndex)].nodes;
        }
        std::vector<char> seen(model.nodes.size(), 0);
        for (int r : roots) CheckNodes(model, r, 0, seen);
        // Building and checking must stay above this line: an exception after it would leave a
        // half-made tree in the scene.
        SceneObject& root = SceneObject::Create(stem, parent);
        for (int r : roots) MakeNode(model, r, &root.transform(), built, 0);
        return &root;
    } catch (const Malformed& fault) {
        std::string text = fault.what();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        Log::Error("glTF '" + path + "' is malformed: " + text + "; nothing of it is loaded");
        return nullptr;
    }
}

// Offers an empty suffix as well as .gltf and .glb, so a name can be given with or without its
// extension.
SceneObject* GltfLoader::LoadResource(const std::string& name, Transform* parent) {
    auto path = Resources::FilePath(name, {"", ".gltf", ".glb"}, false);
    if (!path) {
        if (!IsSafeResourceName(name)) return nullptr;  // refused, and said so
        return Load(name, parent);                      // missing: the placeholder, with the error
    }
    return Load(*path, parent);
}

}  // namespace engine
