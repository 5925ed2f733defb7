/*
 * Stores a material's properties in one map per kind, keyed by name, beside the shader they feed.
 * Setters go through Put and getters through Read, so a missing name yields that getter's default
 * and reading never adds an entry.
 */
#include "engine/rendering/Material.h"

#include "engine/rendering/RenderTarget.h"

namespace engine {

namespace {
// Looks the key up as a view first, so a std::string is built only when the name is new to the
// map.
template <typename Map, typename V>
void Put(Map& map, std::string_view key, V&& value) {
    auto it = map.find(key);
    if (it != map.end()) it->second = std::forward<V>(value);
    else map.emplace(std::string(key), std::forward<V>(value));
}
template <typename Map, typename V>
V Read(const Map& map, std::string_view key, V fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

Material::Material(std::string materialName, std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {
    name = std::move(materialName);
}

// The shader takes a copy of the name, since the body moves materialName away afterwards.
Material::Material(std::string materialName, ImagePass pass)
    : shader_(std::make_shared<Shader>(materialName, std::move(pass))) {
    name = std::move(materialName);
}

// The maps are copied, so setting a property on the copy leaves the original alone. The shader and
// the textures are held by shared pointers, so both materials still refer to the same ones.
Material::Material(const Material& other)
    : SharedAsset(other),
      shader_(other.shader_),
      colors_(other.colors_),
      floats_(other.floats_),
      ints_(other.ints_),
      textures_(other.textures_),
      offsets_(other.offsets_),
      scales_(other.scales_) {
    name = other.name + " (Instance)";
}

void Material::SetColor(std::string_view p, const Color& v) { Put(colors_, p, v); }
Color Material::GetColor(std::string_view p) const { return Read(colors_, p, Color::clear()); }
void Material::SetFloat(std::string_view p, float v) { Put(floats_, p, v); }
float Material::GetFloat(std::string_view p) const { return Read(floats_, p, 0.0f); }
void Material::SetInt(std::string_view p, int v) { Put(ints_, p, v); }
int Material::GetInt(std::string_view p) const { return Read(ints_, p, 0); }
// Setting an empty texture keeps the entry: GetTexture then reads as unset, yet HasProperty still
// reports the name.
void Material::SetTexture(std::string_view p, std::shared_ptr<RenderTarget> t) { Put(textures_, p, std::move(t)); }
std::shared_ptr<RenderTarget> Material::GetTexture(std::string_view p) const {
    return Read(textures_, p, std::shared_ptr<RenderTarget>());
}
void Material::SetTextureOffset(std::string_view p, const Vector2& v) { Put(offsets_, p, v); }
Vector2 Material::GetTextureOffset(std::string_view p) const { return Read(offsets_, p, Vector2(0.0f)); }
void Material::SetTextureScale(std::string_view p, const Vector2& v) { Put(scales_, p, v); }
Vector2 Material::GetTextureScale(std::string_view p) const { return Read(scales_, p, Vector2(1.0f)); }

// Kinds do not shadow each other: one name may hold a colour and a float at once, and either makes
// this true.
bool Material::HasProperty(std::string_view p) const {
    return colors_.contains(p) || floats_.contains(p) || ints_.contains(p) || textures_.contains(p) ||
           offsets_.contains(p) || scales_.contains(p);
}

}  // namespace engine
