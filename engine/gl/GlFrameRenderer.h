#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/gl/FontAtlas.h"
#include "engine/gl/Gl.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/RenderContext.h"
#include "engine/rendering/FrameRenderer.h"
#include "engine/rendering/RenderBackend.h"

namespace engine {

/// Points attributes 0, 1, ... at consecutive float groups of these sizes in the bound vertex buffer.
void FloatAttributes(std::initializer_list<int> sizes);

class Camera;
class Graphic;
class Light;
class Mesh;
class MeshRenderer;
class Shader;
class Text;
class Texture2D;

/// The frame renderer on OpenGL ES 3.0: each camera's mesh renderers with
/// their materials, lit per pixel, fogged, with particles, into the camera's
/// target as a framebuffer; blits and image passes as shader passes; the
/// interface over the screen; the picture shown through the context.
class GlFrameRenderer final : public FrameRenderer, public RenderBackend {
public:
    /// Lights that reach one object at most: every directional light first, then the point and
    /// spot lights that reach it most strongly.
    static constexpr int kMaxLightsPerObject = 8;

    /// Draws through a context that can be made current.
    explicit GlFrameRenderer(std::unique_ptr<RenderContext> context);
    ~GlFrameRenderer() override;
    /// A renderer on a headless context; nullptr with the reason when none can be had.
    static std::unique_ptr<GlFrameRenderer> CreateHeadless(std::string& reason);

    void Render(Camera& camera, RenderTarget& target) override;
    void EndFrame(RenderTarget& screen, bool screenDrawn) override;

    void Download(const RenderTarget& target) override;
    void Forget(RenderTarget& target) override;
    bool Blit(RenderTarget& source, RenderTarget& destination, const Material* material) override;

    RenderContext& context() { return *context_; }
    /// Draw calls issued since the last EndFrame, and in the last whole frame.
    int drawCalls() const { return drawCalls_; }
    int lastFrameDrawCalls() const { return lastFrameDrawCalls_; }

private:
    struct GpuTexture {
        GLuint texture = 0, framebuffer = 0, depth = 0;
        int width = 0, height = 0;
        RenderTarget* owner = nullptr;
    };
    struct GpuMesh {
        std::weak_ptr<Mesh> mesh;
        std::uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct LitUniforms {
        GLint model, viewProj, normalMatrix, uvST, texture, color, emission, lit, ambient, cameraPos;
        GLint lightCount, lightPos, lightDir, lightColor, lightSpot;
        GLint fogMode, fogParams, fogColor;
    };
    struct PassProgram {
        std::weak_ptr<const Shader> shader;
        std::unique_ptr<GlProgram> program;  // empty when it failed to build
    };
    struct UiVertex {
        float x, y, u, v, r, g, b, a;
    };
    struct FogState {
        int mode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
        float start = 0, end = 1, density = 0;
        Color color;
    };

    void BuildPrograms();
    GpuTexture& SlotOf(RenderTarget& target);
    void Upload(RenderTarget& target);
    void BindTexture(RenderTarget& target, int unit, bool repeat);
    void BindTarget(RenderTarget& target, bool keepPicture, bool withDepth);
    GpuMesh* MeshOf(const std::shared_ptr<Mesh>& mesh);
    GlProgram* PassProgramOf(const std::shared_ptr<const Shader>& shader);
    void Draw(GLenum mode, GLsizei count, bool indexed);

    void DrawMeshes(Camera& camera, const glm::mat4& viewProj, const FogState& fog);
    void DrawParticles(Camera& camera, const glm::mat4& viewProj, const FogState& fog);
    void DrawInterface(RenderTarget& screen);
    void DrawGraphic(Graphic& graphic, const Color& tint, const Vector2& offset);
    void DrawText(Text& text, const Color& color, const Vector2& offset);
    void UiQuad(const Vector2 corners[4], const Vector2 uv0, const Vector2 uv1, const Color& color,
                RenderTarget* texture);
    void FlushUi();
    std::vector<Light*> LightsFor(const Bounds& bounds, const std::vector<Light*>& lights) const;
    FogState CurrentFog() const;
    void ReportOnce(InstanceId id, const std::string& message);

    std::unique_ptr<RenderContext> context_;
    std::vector<GpuTexture> slots_;  // handle h is slots_[h - 1]
    std::vector<std::uint32_t> freeSlots_;
    std::map<const Mesh*, GpuMesh> meshes_;
    std::map<const Shader*, PassProgram> passPrograms_;
    std::shared_ptr<Mesh> placeholderMesh_;
    std::map<std::string, std::shared_ptr<Texture2D>> sprites_;

    GlProgram lit_, blitPoint_, blitLinear_, particles_, ui_;
    LitUniforms litU_{};
    bool litIsFallback_ = false;
    GLuint emptyVao_ = 0, whiteTexture_ = 0;
    GLuint dynamicVao_ = 0, dynamicVbo_ = 0;
    std::vector<UiVertex> uiVertices_;
    RenderTarget* uiTexture_ = nullptr;
    Vector2 uiScreen_{1, 1};
    FontAtlas fonts_;
    std::set<InstanceId> reported_;
    int drawCalls_ = 0;
    int lastFrameDrawCalls_ = 0;
    int framesSincePrune_ = 0;
};

}  // namespace engine
