#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/SharedAsset.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class Material;
class RenderTarget;

/// A full-screen pass written in C++: reads source, writes destination, with
/// the material's properties as its parameters.
using ImagePass = std::function<void(RenderTarget& source, RenderTarget& destination, Material& material)>;

/// The program behind materials. For full-screen passes it holds a CPU pass,
/// a GPU program, or both (the CPU pass is then the reference the program is
/// tested against). Surfaces are drawn by the renderer's own lit program; a
/// shader named "Unlit" draws them with their colour alone.
class Shader : public SharedAsset {
public:
    Shader() = default;
    Shader(std::string shaderName, ImagePass imagePass, std::string fragment = {})
        : pass(std::move(imagePass)), fragmentSource(std::move(fragment)) {
        name = std::move(shaderName);
    }
    ImagePass pass;  ///< Run by Graphics::Blit through a material of this shader on the CPU; empty: a plain copy.
    /// GLSL ES 3.00 fragment shader of the pass ("#version 300 es"; reads `uv` and `_MainTex`, writes
    /// `fragColor`; float, int and colour properties of the material arrive as uniforms of their names).
    std::string fragmentSource;
};

/// Named properties shared by every renderer that holds the material: colours,
/// floats, integers, textures and texture placement. A property reads as its
/// default (clear colour, 0, no texture, offset 0, scale 1) until it is set.
class Material : public SharedAsset {
public:
    explicit Material(std::string materialName = "Material", std::shared_ptr<const Shader> shader = nullptr);
    /// A material whose shader is just this full-screen pass.
    Material(std::string materialName, ImagePass pass);
    /// A copy with the same shader and property values, named "<name> (Instance)".
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::shared_ptr<const Shader>& shader() const { return shader_; }
    void shader(std::shared_ptr<const Shader> value) { shader_ = std::move(value); }
    /// Whether Blit through this material runs a pass of its own.
    bool HasPass() const { return shader_ && shader_->pass; }

    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value);
    int GetInt(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<RenderTarget> texture);
    std::shared_ptr<RenderTarget> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view property) const;
    /// Whether a property of any kind has been set under this name.
    bool HasProperty(std::string_view property) const;

    /// The main colour, "_Color".
    Color color() const { return GetColor("_Color"); }
    void color(const Color& value) { SetColor("_Color", value); }
    /// The main texture, "_MainTex", and its placement.
    std::shared_ptr<RenderTarget> mainTexture() const { return GetTexture("_MainTex"); }
    void mainTexture(std::shared_ptr<RenderTarget> value) { SetTexture("_MainTex", std::move(value)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void mainTextureOffset(const Vector2& value) { SetTextureOffset("_MainTex", value); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void mainTextureScale(const Vector2& value) { SetTextureScale("_MainTex", value); }

private:
    std::shared_ptr<const Shader> shader_;
    // Transparent comparators so lookups by string_view allocate nothing.
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, std::shared_ptr<RenderTarget>, std::less<>> textures_;
    std::map<std::string, Vector2, std::less<>> offsets_;
    std::map<std::string, Vector2, std::less<>> scales_;
};

}  // namespace engine
