/*
 * Turns mesh names into meshes and sizes into names. BoxMesh and LimbMesh write their arguments
 * into a name and load it through the scene files, whose registered generators parse the rest of
 * that name and build the vertices. The text written and the text parsed must therefore agree
 * exactly, which is why both directions live here. The generators must be registered before the
 * first mesh is asked for. Failures come back as an error text and a null mesh.
 */
#include "content/Meshes.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/rendering/Primitives.h"

namespace content {

using namespace engine;

namespace {

constexpr std::string_view kBoxes = "meshes/box/";
constexpr std::string_view kLimbs = "meshes/limb/";

std::shared_ptr<Mesh> MakeBox(const Vector3& size) {
    const Vector3 h = size * 0.5f;
    static const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<Vector3> vertices, vertexNormals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    for (const Vector3& n : normals) {
        // Two axes spanning the face, chosen so the corners wind the same way on every face.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        // Taking v from the cross product keeps n, u and v equally handed on all six faces, so one
        // index pattern serves them all.
        Vector3 v = glm::cross(n, u);
        const int base = static_cast<int>(vertices.size());
        for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
            // The product is per component: for size 4x0.5x22, h is (2, 0.25, 11), and the +x
            // face's first corner (1, -1, -1) lands at (2, -0.25, -11).
            vertices.push_back((n + a * u + b * v) * h);
            vertexNormals.push_back(n);
            uv.push_back({(a + 1) / 2, (b + 1) / 2});
        }
        for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + i);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices(std::move(vertices));
    mesh->normals(std::move(vertexNormals));
    mesh->uv(std::move(uv));
    mesh->triangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> MakePrimitive(std::string_view kind, std::string& error) {
    std::size_t digits = kind.find_first_of("0123456789");
    // "capsule8" splits into "capsule" and 8. Without digits the whole name is the shape and
    // segments stays 0, which the range check below never lets through, so 0 safely means that no
    // count was given.
    std::string_view shape = kind.substr(0, digits);
    int segments = 0;
    if (digits != std::string_view::npos) {
        auto [end, ec] = std::from_chars(kind.data() + digits, kind.data() + kind.size(), segments);
        if (ec != std::errc() || end != kind.data() + kind.size() || segments < 3 || segments > 64) {
            error = "the segments of \"" + std::string(kind) + "\" are not a whole number from 3 to 64";
            return nullptr;
        }
    }
    if (shape == "box" && segments == 0) return Primitives::Box();
    if (segments > 0 && shape == "capsule") return Primitives::Capsule(segments);
    if (segments > 0 && shape == "cylinder") return Primitives::Cylinder(segments);
    if (segments > 0 && shape == "sphere") return Primitives::Sphere(segments);
    error = "\"" + std::string(kind) + "\" is not box, capsuleN, cylinderN or sphereN";
    return nullptr;
}

std::shared_ptr<SharedAsset> GenerateBox(std::string_view rest, std::string& error) {
    auto size = ParseVectorText(rest);
    // A zero side would flatten the box and a negative one would turn its faces inside out.
    if (!size || size->x <= 0 || size->y <= 0 || size->z <= 0) {
        error = "a box needs its size as three positive numbers, such as 4x0.5x22";
        return nullptr;
    }
    return MakeBox(*size);
}

std::shared_ptr<SharedAsset> GenerateLimb(std::string_view rest, std::string& error) {
    // With no first slash b is npos too, so one test covers both. In
    // "capsule8/0.11x0.15x0.11/0x-0.15x0" a is 8 and b is 23; a further slash would end up in the
    // centre's text and fail to parse.
    const std::size_t a = rest.find('/'), b = a == std::string_view::npos ? a : rest.find('/', a + 1);
    if (b == std::string_view::npos) {
        error = "a limb is named primitive/size/centre";
        return nullptr;
    }
    auto size = ParseVectorText(rest.substr(a + 1, b - a - 1));
    auto centre = ParseVectorText(rest.substr(b + 1));
    if (!size || !centre) {
        error = "a limb's size and centre are three numbers each, such as 0.1x0.2x0.1";
        return nullptr;
    }
    auto mesh = MakePrimitive(rest.substr(0, a), error);
    if (!mesh) return nullptr;
    std::vector<Vector3> vertices = mesh->vertices();
    // Scaling comes first so that the offset stays in final units: with size 0.15 and centre
    // -0.15, a vertex at y 0.5 moves to -0.075.
    for (auto& v : vertices) v = v * *size + *centre;
    mesh->vertices(std::move(vertices));
    return mesh;
}

std::shared_ptr<Mesh> Named(const std::string& name) {
    // The cast also gives null for an asset that is not a mesh, so callers can get null after the
    // logged error.
    auto mesh = std::dynamic_pointer_cast<Mesh>(SceneFile::LoadAsset(name));
    if (!mesh) Log::Error("mesh \"" + name + "\" could not be made");
    return mesh;
}

}  // namespace

std::string VectorText(const Vector3& v) {
    std::string out;
    for (int i = 0; i < 3; ++i) {
        char text[32];
        // Without a precision argument to_chars writes the shortest text that reads back as the
        // same float, so equal sizes give equal names; 32 characters are ample for that.
        auto [end, ec] = std::to_chars(text, text + sizeof text, v[i]);
        if (i) out += 'x';
        out.append(text, ec == std::errc() ? end : text);
    }
    return out;
}

std::optional<Vector3> ParseVectorText(std::string_view text) {
    Vector3 v;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        if (i) {
            if (at == end || *at != 'x') return std::nullopt;
            ++at;
        }
        // The default format knows no hexadecimal prefix, so "0x-0.15x0" reads as 0 and stops at
        // the separator. It does accept "inf" and "nan", hence the finite check.
        auto [next, ec] = std::from_chars(at, end, v[i]);
        if (ec != std::errc() || !std::isfinite(v[i])) return std::nullopt;
        at = next;
    }
    // Leftover text means a fourth number or stray characters, as in "4x0.5x22x1".
    if (at != end) return std::nullopt;
    return v;
}

void RegisterMeshGenerators() {
    SceneFile::AddGenerator(std::string(kBoxes), GenerateBox);
    SceneFile::AddGenerator(std::string(kLimbs), GenerateLimb);
}

std::shared_ptr<Mesh> BoxMesh(const Vector3& size) { return Named(std::string(kBoxes) + VectorText(size)); }

std::shared_ptr<Mesh> LimbMesh(std::string_view primitive, const Vector3& size, const Vector3& centre) {
    return Named(std::string(kLimbs) + std::string(primitive) + "/" + VectorText(size) + "/" + VectorText(centre));
}

}  // namespace content
