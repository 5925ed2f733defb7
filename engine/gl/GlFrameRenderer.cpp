/*
 * Draws a camera's view into a RenderTarget with OpenGL, copies targets through full-screen
 * passes, and ends a frame with the interface and, for a window, its presentation. A target that
 * the GPU uses owns a slot with a texture and, when needed, a framebuffer and depth buffer; Upload
 * fills the texture from the target's texels when it is out of date and Download reads it back.
 * Meshes and pass programs are cached by address, with weak pointers to tell a live object from a
 * reused address. Render and Blit come before EndFrame, which resets the draw count and prunes
 * those caches.
 */
#include "engine/gl/GlFrameRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/gl/GlShaders.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/FogVolume.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Primitives.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/RenderTarget.h"
#include "engine/rendering/Texture2D.h"

namespace engine {

namespace {

// Marks what lacks a part: a renderer without a MeshFilter or without a material.
constexpr Color kMagenta{1, 0, 1, 1};

// Blending is the material's choice ("_Surface" 1), and always that of a fade colour ("_MainColor", the
// camera quad's), whose alpha is the fade.
bool IsTransparent(const Material& m) { return m.GetFloat("_Surface") >= 0.5f || m.HasProperty("_MainColor"); }
// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// "Unlit/Color" passes, "Custom/Unlit" does not. A material without a shader counts as lit.
bool IsUnlit(const Material& m) { return m.shader() && m.shader()->name.rfind("Unlit", 0) == 0; }

// "_Color" wins when a material has both properties. White is the neutral tint for a material with
// neither.
Color BaseColor(const Material& m) {
    if (m.HasProperty("_Color")) return m.GetColor("_Color");
    if (m.HasProperty("_MainColor")) return m.GetColor("_MainColor");
    return Color::white();
}

// The six planes of the view volume (Gribb and Hartmann); a box wholly outside one is not drawn.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm stores columns, so the transpose makes t[i] row i of the matrix. A point is inside when
    // -w <= x <= w, and likewise for y and z, which turns into row 3 plus or minus another row
    // being at least zero. The planes are not normalised, as Outside looks only at the sign.
    const glm::mat4 t = glm::transpose(m);
    return {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
}

// r is how far the box reaches along the plane's normal. With normal (1, 0, 0) and p.w = 0, a box
// centred at x = -3 with extent 2 gives -1 and is outside; with extent 4 it gives 1 and is kept. A
// box near a corner of the view may be kept although it is not visible, which costs a draw but
// loses nothing.
bool Outside(const std::array<glm::vec4, 6>& planes, const Bounds& b) {
    for (const auto& p : planes) {
        const Vector3 n(p);
        const float r = glm::dot(b.extents, glm::abs(n));
        if (glm::dot(n, b.center) + p.w + r < 0) return true;
    }
    return false;
}

}  // namespace

// Describes tightly packed floats at attribute locations 0, 1, 2 and so on, so the vertex shader's
// inputs must follow the same order. Sizes {3, 3, 2} give a stride of 32 bytes and offsets 0, 12
// and 24. The vertex array and its GL_ARRAY_BUFFER must already be bound, because
// glVertexAttribPointer records the buffer bound at that moment.
void FloatAttributes(std::initializer_list<int> sizes) {
    GLsizei stride = 0;
    for (int n : sizes) stride += n * static_cast<GLsizei>(sizeof(float));
    std::size_t offset = 0;
    GLuint index = 0;
    for (int n : sizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index++, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += static_cast<std::size_t>(n) * sizeof(float);
    }
}

std::unique_ptr<GlFrameRenderer> GlFrameRenderer::CreateHeadless(std::string& reason) {
    auto context = CreateHeadlessContext(reason);
    // The constructor calls GL at once, so no renderer is made without a context.
    if (!context) return nullptr;
    return std::make_unique<GlFrameRenderer>(std::move(context));
}

GlFrameRenderer::GlFrameRenderer(std::unique_ptr<RenderContext> context) : context_(std::move(context)) {
    // Must precede the first GL call, including those that build the programs.
    context_->MakeCurrent();
    Log::Info("Renderer: " + context_->Describe());
    BuildPrograms();
    // Full-screen passes read no vertex buffer, but still draw with a vertex array bound; this one
    // has no attributes enabled.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    // A single white texel, bound by DrawMeshes for materials without a texture so that one
    // program serves both cases.
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

GlFrameRenderer::~GlFrameRenderer() {
    // Reading pictures back and deleting GL objects both need this context to be current.
    context_->MakeCurrent();
    // Pictures that live on only in the GPU go back to their targets' texels.
    for (auto& slot : slots_)
        if (slot.owner) slot.owner->DetachGpu();
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    passPrograms_.clear();
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &dynamicVao_);
    glDeleteBuffers(1, &dynamicVbo_);
    glDeleteTextures(1, &whiteTexture_);
}

void GlFrameRenderer::BuildPrograms() {
    std::string error;
    auto build = [&](GlProgram& p, const char* vs, const std::string& fs, const char* what) {
        // A failed build is logged and the renderer carries on with the other programs.
        if (!p.Build(vs, fs, error))
            Log::Error(std::string("Renderer: the ") + what + " program failed to build: " + error);
        return p.valid();
    };
    const std::string world = std::string(glsl::kWorldFragmentHead) + glsl::kFog;
    // Only this program gets a second attempt: the same vertex shader with a fragment shader that
    // does no lighting.
    if (!build(lit_, glsl::kLitVertex, world + glsl::kLitFragment, "lit")) {
        litIsFallback_ = true;
        build(lit_, glsl::kLitVertex, glsl::kUnlitFragment, "unlit fallback");
    }
    build(blitPoint_, glsl::kFullScreenVertex, glsl::kBlitPointFragment, "point copy");
    build(blitLinear_, glsl::kFullScreenVertex, glsl::kBlitLinearFragment, "bilinear copy");
    build(particles_, glsl::kParticleVertex, world + glsl::kParticleFragment, "particle");
    build(ui_, glsl::kUiVertex, glsl::kUiFragment, "interface");
    GlProgram& p = lit_;
    // Looked up once, since DrawMeshes sets many of these per object. The list fills litU_ by
    // position, so its order must match the order of the fields.
    litU_ = {p.Uniform("uModel"),     p.Uniform("uViewProj"),   p.Uniform("uNormalMatrix"), p.Uniform("uUvST"),
             p.Uniform("uTexture"),   p.Uniform("uColor"),      p.Uniform("uEmission"),     p.Uniform("uLit"),
             p.Uniform("uAmbient"),   p.Uniform("uCameraPos"),  p.Uniform("uLightCount"),   p.Uniform("uLightPos"),
             p.Uniform("uLightDir"),  p.Uniform("uLightColor"), p.Uniform("uLightSpot"),    p.Uniform("uFogMode"),
             p.Uniform("uFogParams"), p.Uniform("uFogColor")};
}

void GlFrameRenderer::ReportOnce(InstanceId id, const std::string& message) {
    // insert reports true only for an id not seen before, so an object is logged once for this
    // renderer's lifetime, even if a later message differs.
    if (reported_.insert(id).second) Log::Error(message);
}

void GlFrameRenderer::Draw(GLenum mode, GLsizei count, bool indexed) {
    // The null pointer is an offset of zero into the index buffer of the bound vertex array.
    // Indices are 32 bits wide, matching the ints that MeshOf uploads.
    if (indexed) glDrawElements(mode, count, GL_UNSIGNED_INT, nullptr);
    else glDrawArrays(mode, 0, count);
    ++drawCalls_;
}

// ---- Targets as textures and framebuffers ----

GlFrameRenderer::GpuTexture& GlFrameRenderer::SlotOf(RenderTarget& target) {
    if (target.gpuBackend() != this) {
        target.DetachGpu();  // a picture held by another renderer comes back to the CPU first
        std::uint32_t handle;
        // Handles given back by Forget are used first, which keeps slots_ from growing as targets
        // come and go.
        if (!freeSlots_.empty()) {
            handle = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            slots_.emplace_back();
            // A handle is the index plus one, leaving 0 to mean no slot: the first slot is
            // slots_[0] with handle 1.
            handle = static_cast<std::uint32_t>(slots_.size());
        }
        GpuTexture& slot = slots_[handle - 1];
        slot = GpuTexture{};
        slot.owner = &target;
        slot.width = target.width();
        slot.height = target.height();
        glGenTextures(1, &slot.texture);
        glBindTexture(GL_TEXTURE_2D, slot.texture);
        // Null data only reserves storage. The contents are undefined until Upload fills them or a
        // pass draws or clears the whole target.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, slot.width, slot.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        target.AttachGpu(this, handle);
    }
    return slots_[target.gpuHandle() - 1];
}

void GlFrameRenderer::Upload(RenderTarget& target) {
    // Taken before the check below, because a target new to this renderer must be attached before
    // its state can be asked for.
    GpuTexture& slot = SlotOf(target);
    if (target.gpuCurrent()) return;
    // The cast selects the read-only overload of pixels(), as nothing is changed here.
    const auto& texels = static_cast<const RenderTarget&>(target).pixels();
    glBindTexture(GL_TEXTURE_2D, slot.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, slot.width, slot.height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    target.MarkGpuUploaded();
}

void GlFrameRenderer::BindTexture(RenderTarget& target, int unit, bool repeat) {
    // Uploading binds on the active unit, so choose the unit first.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    Upload(target);
    // Upload returns without binding anything when the GPU copy is current, so the texture is
    // bound here in either case.
    glBindTexture(GL_TEXTURE_2D, slots_[target.gpuHandle() - 1].texture);
    // Filter and wrap are stored in the texture object, not the unit. They are set at each bind
    // because one target can be clamped as a blit source and repeated on a mesh.
    const GLint filter = target.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GlFrameRenderer::BindTarget(RenderTarget& target, bool keepPicture, bool withDepth) {
    // Texels are sent up only if the drawing is to go over the old picture. A caller that passes
    // false must clear or cover the whole target.
    if (keepPicture) Upload(target);
    GpuTexture& slot = SlotOf(target);
    // Made on first use as a target, so a texture that is merely sampled does without a
    // framebuffer.
    if (!slot.framebuffer) {
        glGenFramebuffers(1, &slot.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.texture, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
    // Depth is added the first time a pass asks for it and stays attached afterwards. The
    // attachment goes to the framebuffer bound just above, so that bind must come first.
    if (withDepth && !slot.depth) {
        glGenRenderbuffers(1, &slot.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, slot.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, slot.width, slot.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, slot.depth);
    }
    glViewport(0, 0, slot.width, slot.height);
    // From here the GPU copy counts as the newer one, so a later Upload does not put old texels
    // over the drawing.
    target.MarkGpuWritten();
}

void GlFrameRenderer::Download(const RenderTarget& target) {
    // Targets held by another renderer, or by none, are left alone; their handles mean nothing in
    // this slots_.
    if (target.gpuBackend() != this || target.gpuHandle() == 0) return;
    GpuTexture& slot = slots_[target.gpuHandle() - 1];
    // A picture that was uploaded and sampled but not drawn into has no framebuffer yet, and
    // glReadPixels reads through one.
    if (!slot.framebuffer) {
        glGenFramebuffers(1, &slot.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.texture, 0);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, slot.framebuffer);
    // Writes width * height * 4 bytes. Rows of four-byte texels already meet the pack alignment of
    // 4, so no padding falls between them.
    glReadPixels(0, 0, slot.width, slot.height, GL_RGBA, GL_UNSIGNED_BYTE, target.ReceivePixels());
}

void GlFrameRenderer::Forget(RenderTarget& target) {
    if (target.gpuBackend() != this || target.gpuHandle() == 0) return;
    const std::uint32_t handle = target.gpuHandle();
    GpuTexture& slot = slots_[handle - 1];
    if (slot.framebuffer) glDeleteFramebuffers(1, &slot.framebuffer);
    if (slot.depth) glDeleteRenderbuffers(1, &slot.depth);
    if (slot.texture) glDeleteTextures(1, &slot.texture);
    // Drops the remembered pointer, which would otherwise outlive the target's slot and could
    // match a new target at the same address.
    if (uiTexture_ == &target) uiTexture_ = nullptr;
    // Clearing the slot also clears its owner, so the destructor skips it. The handle may be given
    // out again after this.
    slot = GpuTexture{};
    freeSlots_.push_back(handle);
}

// ---- Blits ----

GlProgram* GlFrameRenderer::PassProgramOf(const std::shared_ptr<const Shader>& shader) {
    auto& entry = passPrograms_[shader.get()];
    if (entry.shader.lock() != shader) {  // new, or a shader freed since and its address reused
        entry.shader = shader;
        entry.program = std::make_unique<GlProgram>();
        std::string error;
        if (!entry.program->Build(glsl::kFullScreenVertex, shader->fragmentSource, error)) {
            Log::Error("Shader '" + shader->name + "' failed to build: " + error + "; its pass runs " +
                       (shader->pass ? "on the CPU" : "as a plain copy"));
            // The null program stays in the cache, so a shader that fails is neither rebuilt nor
            // logged again for as long as it lives.
            entry.program.reset();
        }
    }
    return entry.program.get();
}

bool GlFrameRenderer::Blit(RenderTarget& source, RenderTarget& destination, const Material* material) {
    // Nothing to copy, and sampling a texture while drawing into it is undefined in OpenGL.
    if (&source == &destination) return true;
    GlProgram* program = nullptr;
    if (material && material->shader() && !material->shader()->fragmentSource.empty()) {
        program = PassProgramOf(material->shader());
        // Nothing has been bound or drawn yet, so the destination is untouched and the caller can
        // run the pass in another way.
        if (!program) return false;
    }
    const bool point = source.filterMode() == FilterMode::Point;
    // A material without fragment source ends up here too and gets a plain copy, chosen by the
    // source's filter mode.
    if (!program) program = point ? &blitPoint_ : &blitLinear_;
    BindTarget(destination, false, false);  // first: making its texture binds it
    BindTexture(source, 0, false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program->Use();
    glUniform1i(program->Uniform("_MainTex"), 0);
    if (program == &blitPoint_) {
        // The ratio of source to destination size: 320 texels into 1280 pixels gives 0.25.
        glUniform2f(program->Uniform("uScale"),
                    static_cast<float>(source.width()) / static_cast<float>(destination.width()),
                    static_cast<float>(source.height()) / static_cast<float>(destination.height()));
    } else if (material) {
        // The material's properties reach the program's uniforms by name.
        GLint count = 0;
        glGetProgramiv(program->id(), GL_ACTIVE_UNIFORMS, &count);
        // Unit 0 holds the source as "_MainTex", so the material's own textures start at 1 and
        // take a new unit each time one is found.
        int unit = 1;
        for (GLint i = 0; i < count; ++i) {
            char name[128];
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program->id(), static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
            const GLint at = program->Uniform(name);
            if (type == GL_FLOAT) glUniform1f(at, material->GetFloat(name));
            else if (type == GL_INT) glUniform1i(at, material->GetInt(name));
            else if (type == GL_FLOAT_VEC4) {
                const Color c = material->GetColor(name);
                glUniform4f(at, c.r, c.g, c.b, c.a);
            } else if (type == GL_SAMPLER_2D && std::string_view(name) != "_MainTex") {
                if (auto texture = material->GetTexture(name)) {
                    BindTexture(*texture, unit, true);
                    glUniform1i(at, unit++);
                }
            }
        }
        // Back to unit 0, because SlotOf and Upload bind on whichever unit is active.
        glActiveTexture(GL_TEXTURE0);
    }
    glBindVertexArray(emptyVao_);
    // One triangle with no vertex data, so the vertex shader has to produce the positions itself.
    Draw(GL_TRIANGLES, 3, false);
    destination.MarkGpuWritten();
    return true;
}

// ---- Meshes ----

GlFrameRenderer::GpuMesh* GlFrameRenderer::MeshOf(const std::shared_ptr<Mesh>& mesh) {
    // The returned pointer is kept by DrawMeshes until its items are drawn. That holds because
    // entries are removed in EndFrame and not while a camera renders.
    GpuMesh& m = meshes_[mesh.get()];
    // The weak pointer catches a new mesh at a freed mesh's address, and the version catches edits
    // to the same mesh. In either case the existing buffers are refilled instead of being made
    // anew.
    if (m.vao && m.mesh.lock() == mesh && m.version == mesh->version()) return &m;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    m.mesh = mesh;
    m.version = mesh->version();
    const auto& positions = mesh->vertices();
    const auto& triangles = mesh->triangles();
    std::vector<Vector3> normals = mesh->normals();
    if (normals.size() != positions.size()) {  // a mesh without normals is lit by its faces
        normals.assign(positions.size(), Vector3(0));
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const auto a = static_cast<std::size_t>(triangles[i]), b = static_cast<std::size_t>(triangles[i + 1]),
                       c = static_cast<std::size_t>(triangles[i + 2]);
            // The cross product is as long as twice the triangle's area, so large faces weigh more
            // in a shared vertex's normal: legs of 3 and 4 at a right angle add a vector of length
            // 12. The sums are normalised after the loop.
            const Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
        for (auto& n : normals) n = Normalized(n);
    }
    const auto& uv = mesh->uv();
    std::vector<float> interleaved;
    // Eight floats per vertex: position 3, normal 3 and texture coordinates 2, the layout given to
    // FloatAttributes below.
    interleaved.reserve(positions.size() * 8);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Vertices beyond the end of the list get (0, 0), so a mesh may have no texture
        // coordinates or too few.
        const Vector2 t = i < uv.size() ? uv[i] : Vector2(0);
        interleaved.insert(interleaved.end(), {positions[i].x, positions[i].y, positions[i].z, normals[i].x,
                                               normals[i].y, normals[i].z, t.x, t.y});
    }
    // The vertex array comes first because it records the index buffer binding; binding that
    // buffer earlier would attach it to another vertex array.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(int)), triangles.data(),
                 GL_STATIC_DRAW);
    FloatAttributes({3, 3, 2});
    // Unbound so that an index buffer bound later does not replace this mesh's own.
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(triangles.size());
    return &m;
}

GlFrameRenderer::FogState GlFrameRenderer::CurrentFog() const {
    FogState fog;
    // An active volume replaces the global settings entirely, even when those have fog switched
    // off. It uses mode 1 with a start and an end, and density keeps its default.
    if (const FogOverride* volume = FogVolume::ActiveFog()) {
        fog.mode = 1;
        fog.start = volume->startDistance;
        fog.end = volume->maxDistance;
        fog.color = volume->color;
    } else if (RenderSettings::fog()) {
        // Mode 0 is kept for no fog, so the setting's enum value is shifted up by one.
        fog.mode = 1 + static_cast<int>(RenderSettings::fogMode());
        fog.start = RenderSettings::fogStartDistance();
        fog.end = RenderSettings::fogEndDistance();
        fog.density = RenderSettings::fogDensity();
        fog.color = RenderSettings::fogColor();
    }
    return fog;
}

std::vector<Light*> GlFrameRenderer::LightsFor(const Bounds& bounds, const std::vector<Light*>& lights) const {
    std::vector<std::pair<float, Light*>> scored;
    for (Light* l : lights) {
        if (l->type() == LightType::Directional) {
            // The huge base score puts directional lights ahead of local ones, as they have no
            // range and reach each object.
            scored.emplace_back(1e30f + l->intensity(), l);
            continue;
        }
        // Measured to the nearest point of the box, not its centre, so a lamp close to one end of
        // a long floor still counts.
        const float d = Distance(bounds.ClosestPoint(l->transform().position()), l->transform().position());
        if (d >= l->range()) continue;
        // Intensity falls off linearly for the ranking: intensity 2, range 10 and distance 4 score
        // 2 * 0.6 = 1.2.
        scored.emplace_back(l->intensity() * (1.0f - d / std::max(l->range(), 1e-6f)), l);
    }
    // The cap keeps the result within the fixed arrays that DrawMeshes fills, and partial_sort
    // orders just the lights that are kept.
    const auto keep = std::min<std::size_t>(scored.size(), kMaxLightsPerObject);
    std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(keep), scored.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Light*> out;
    for (std::size_t i = 0; i < keep; ++i) out.push_back(scored[i].second);
    return out;
}

void GlFrameRenderer::Render(Camera& camera, RenderTarget& target) {
    context_->MakeCurrent();
    const bool clearColor =
        camera.clearFlags() == CameraClearFlags::Skybox || camera.clearFlags() == CameraClearFlags::SolidColor;
    // A colour clear wipes the target anyway, so its old texels are uploaded only when this camera
    // draws over them.
    BindTarget(target, !clearColor, true);
    // glClear respects the depth mask, so with writes off the depth buffer would keep its old
    // values.
    glDepthMask(GL_TRUE);
    const FogState fog = CurrentFog();
    if (clearColor) {
        // No sky is drawn: a fogged world's sky is its fog, so the far end of a view meets it.
        const Color& c =
            camera.clearFlags() == CameraClearFlags::Skybox && fog.mode != 0 ? fog.color : camera.backgroundColor();
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags() == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Left-handed with clip depth from -1 to 1, the range OpenGL expects and the one FrustumPlanes
    // assumes for near and far.
    const glm::mat4 projection = glm::perspectiveLH_NO(camera.fieldOfView() * Mathf::Deg2Rad, camera.aspect(),
                                                       camera.nearClipPlane(), camera.farClipPlane());
    const glm::mat4 viewProj = projection * camera.worldToCameraMatrix();
    // Meshes come first so that particles are tested against their finished depth.
    DrawMeshes(camera, viewProj, fog);
    DrawParticles(camera, viewProj, fog);
    target.MarkGpuWritten();
}

void GlFrameRenderer::DrawMeshes(Camera& camera, const glm::mat4& viewProj, const FogState& fog) {
    struct Item {
        MeshRenderer* renderer;
        GpuMesh* mesh;
        const Material* material;
        Bounds bounds;
        float distance;
        bool transparent;
    };
    // Planes taken from the combined view and projection matrix lie in world space, so the boxes
    // tested against them are brought there too.
    const auto planes = FrustumPlanes(viewProj);
    const Vector3 eye = camera.transform().position();
    const int mask = camera.cullingMask();
    std::vector<Item> items;
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
        // The mask holds one bit per layer: a renderer on layer 3 is drawn when bit 3, value 8, is
        // set.
        if (!r->enabled() || !((mask >> r->gameObject().layer()) & 1)) continue;
        auto* filter = r->GetComponent<MeshFilter>();
        // A filter without a mesh yet (one that code fills in its Start) draws nothing; a renderer
        // without any filter is a broken object and shows as one.
        if (filter && (!filter->sharedMesh() || filter->sharedMesh()->triangles().empty())) continue;
        const std::shared_ptr<Mesh>* mesh = filter ? &filter->sharedMesh() : nullptr;
        const bool placeholder = !filter;
        if (placeholder) {
            ReportOnce(r->GetInstanceID(), "MeshRenderer on '" + r->gameObject().name() +
                                               "': no MeshFilter with its mesh; drawn as a magenta box");
            // Built when first needed and then shared by all broken renderers.
            if (!placeholderMesh_) placeholderMesh_ = Primitives::Box();
            mesh = &placeholderMesh_;
        }
        Bounds bounds;
        {
            const Bounds& local = (*mesh)->bounds();
            const glm::mat4& m = r->transform().localToWorldMatrix();
            // The world box encloses the turned local one: its centre is transformed as a point,
            // and its extents add up the absolute matrix columns. A quarter turn about y changes
            // extents (1, 2, 3) into (3, 2, 1).
            bounds.center = Vector3(m * glm::vec4(local.center, 1));
            const glm::mat3 a = glm::mat3(m);
            bounds.extents =
                glm::abs(a[0]) * local.extents.x + glm::abs(a[1]) * local.extents.y + glm::abs(a[2]) * local.extents.z;
        }
        if (Outside(planes, bounds)) continue;
        // A null material, here or from a renderer that has none, is drawn unlit in magenta and
        // sorted as opaque.
        const Material* material = placeholder ? nullptr : r->sharedMaterial().get();
        const bool transparent = material && IsTransparent(*material);
        items.push_back({r, MeshOf(*mesh), material, bounds, Distance(bounds.center, eye), transparent});
    }
    // Opaque nearest first (fewer covered pixels shaded), transparent farthest first (correct blending).
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // Blended surfaces need the colour and depth of the solid ones behind them to be there
        // already. The sort is stable, so items at equal distance keep the order in which the
        // search returned them.
        if (a.transparent != b.transparent) return !a.transparent;
        return a.transparent ? a.distance > b.distance : a.distance < b.distance;
    });
    // Filtered once per camera; LightsFor then picks the strongest of these for each lit object.
    std::vector<Light*> lights;
    for (Light* l : FindObjectsOfType<Light>())
        if (l->enabled() && l->intensity() > 0 && ((mask >> l->gameObject().layer()) & 1)) lights.push_back(l);

    // Uniform values stay with the program, so those shared by all items are set once before the
    // loop.
    lit_.Use();
    glUniformMatrix4fv(litU_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const Color ambient = RenderSettings::ambientLight();
    glUniform3f(litU_.ambient, ambient.r, ambient.g, ambient.b);
    glUniform3f(litU_.cameraPos, eye.x, eye.y, eye.z);
    glUniform1i(litU_.fogMode, fog.mode);
    glUniform3f(litU_.fogParams, fog.start, fog.end, fog.density);
    glUniform3f(litU_.fogColor, fog.color.r, fog.color.g, fog.color.b);
    glUniform1i(litU_.texture, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);  // the picture stays opaque
    // Mirrors the GL blend state. Opaque items come first, so the state changes at most once, and
    // the two calls below must agree with its starting value.
    bool blending = false;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Item& item : items) {
        if (item.transparent != blending) {
            blending = item.transparent;
            if (blending) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            // Blended surfaces are still tested against depth but do not write it, so they cannot
            // hide something drawn after them.
            glDepthMask(blending ? GL_FALSE : GL_TRUE);
        }
        const glm::mat4& model = item.renderer->transform().localToWorldMatrix();
        // The inverse transpose keeps normals perpendicular to a stretched surface: under scale
        // (2, 1, 1), normal (1, 1, 0) becomes (0.5, 1, 0), not (2, 1, 0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        // Front faces wind clockwise; a mirroring transform turns them round.
        glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
        glUniformMatrix4fv(litU_.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(litU_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));

        const Material* m = item.material;
        Color color = m ? BaseColor(*m) : kMagenta;
        // With blending off the shader's alpha would go straight into the target, so a low alpha
        // in an opaque material's colour is overridden.
        if (!item.transparent) color.a = 1;
        glUniform4f(litU_.color, color.r, color.g, color.b, color.a);
        const Color emission = m && m->HasProperty("_EmissionColor") ? m->GetColor("_EmissionColor") : Color::black();
        glUniform3f(litU_.emission, emission.r, emission.g, emission.b);
        const bool unlit = !m || IsUnlit(*m);
        glUniform1i(litU_.lit, unlit ? 0 : 1);
        std::shared_ptr<RenderTarget> texture = m ? m->mainTexture() : nullptr;
        if (texture) {
            // Repeats, because a texture scale above 1 runs the coordinates past the edge to tile
            // the picture.
            BindTexture(*texture, 0, true);
            const Vector2 scale = m->mainTextureScale(), offset = m->mainTextureOffset();
            glUniform4f(litU_.uvST, scale.x, scale.y, offset.x, offset.y);
        } else {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, whiteTexture_);
            glUniform4f(litU_.uvST, 1, 1, 0, 0);
        }
        if (!unlit) {
            const auto chosen = LightsFor(item.bounds, lights);
            glm::vec4 pos[kMaxLightsPerObject], dir[kMaxLightsPerObject], col[kMaxLightsPerObject],
                spot[kMaxLightsPerObject];
            for (std::size_t i = 0; i < chosen.size(); ++i) {
                const Light& l = *chosen[i];
                // The light's kind travels in the w of its position: 0 directional, 1 point, 2 for
                // the rest.
                const float type = l.type() == LightType::Directional ? 0.0f
                                   : l.type() == LightType::Point     ? 1.0f
                                                                      : 2.0f;
                pos[i] = glm::vec4(l.transform().position(), type);
                dir[i] = glm::vec4(l.transform().forward(), l.range());
                col[i] = glm::vec4(l.color().r, l.color().g, l.color().b, 0) * l.intensity();
                // The rim lies at 80% of the half angle. A spot angle of 60 gives half 30 and rim
                // 24, with cosines of about 0.866 and 0.914 packed beside them.
                const float half = l.spotAngle() * 0.5f, rim = half * 0.8f;
                spot[i] = glm::vec4(half, rim, std::cos(half * Mathf::Deg2Rad), std::cos(rim * Mathf::Deg2Rad));
            }
            const auto n = static_cast<GLsizei>(chosen.size());
            glUniform1i(litU_.lightCount, n);
            // Just the first n entries are filled in, so with no lights there is nothing valid to
            // send and the count of 0 is enough.
            if (n > 0) {
                glUniform4fv(litU_.lightPos, n, glm::value_ptr(pos[0]));
                glUniform4fv(litU_.lightDir, n, glm::value_ptr(dir[0]));
                glUniform4fv(litU_.lightColor, n, glm::value_ptr(col[0]));
                glUniform4fv(litU_.lightSpot, n, glm::value_ptr(spot[0]));
            }
        }
        glBindVertexArray(item.mesh->vao);
        Draw(GL_TRIANGLES, item.mesh->indexCount, true);
    }
    // Puts back the state that other passes rely on, above all the depth mask.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
}

void GlFrameRenderer::DrawParticles(Camera& camera, const glm::mat4& viewProj, const FogState& fog) {
    // Particles of all systems go into one list and a single draw, in the order found and without
    // sorting by distance.
    std::vector<float> vertices;
    const Vector3 right = camera.transform().right(), up = camera.transform().up(), eye = camera.transform().position();
    const int mask = camera.cullingMask();
    for (ParticleSystem* system : FindObjectsOfType<ParticleSystem>()) {
        if (!((mask >> system->gameObject().layer()) & 1)) continue;
        for (const Particle& p : system->particles()) {
            // Half the size each way along the camera's own axes, so the square faces the view
            // however the system is turned.
            const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            const Vector3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // Two triangles that share the diagonal from corner 0 to corner 2. Each particle adds
            // 6 vertices of 9 floats, 54 in all.
            for (int k : {0, 1, 2, 0, 2, 3})
                vertices.insert(vertices.end(), {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1],
                                                 p.color.r, p.color.g, p.color.b, p.color.a});
        }
    }
    // Leaves before any GL state is touched.
    if (vertices.empty()) return;
    particles_.Use();
    glUniformMatrix4fv(particles_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(particles_.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
    glUniform1i(particles_.Uniform("uFogMode"), fog.mode);
    glUniform3f(particles_.Uniform("uFogParams"), fog.start, fog.end, fog.density);
    glUniform3f(particles_.Uniform("uFogColor"), fog.color.r, fog.color.g, fog.color.b);
    glEnable(GL_DEPTH_TEST);
    // Tested against the meshes' depth but not written, so overlapping particles blend instead of
    // cutting each other out.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);  // the picture stays opaque
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    // Replaces the buffer's whole storage on each call, so its size follows the particle count.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    FloatAttributes({3, 2, 4});
    // Nine floats make a vertex: position 3, texture coordinates 2 and colour 4.
    Draw(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 9), false);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// ---- The end of the frame ----

void GlFrameRenderer::EndFrame(RenderTarget& screen, bool screenDrawn) {
    context_->MakeCurrent();
    // Without this clear, a frame that nobody drew would show the previous picture, or undefined
    // contents on a new texture.
    if (!screenDrawn) {
        BindTarget(screen, false, false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Comes after the cameras so the interface lies on top, and before the copy below so the
    // window shows it.
    DrawInterface(screen);
    const glm::ivec2 drawable = context_->DrawableSize();
    if (drawable.x > 0 && drawable.y > 0) {
        // A window: the screen picture goes to its back buffer, scaled to fit.
        Upload(screen);
        GpuTexture& slot = SlotOf(screen);
        // Makes sure the framebuffer exists before it is read from, as it is created on demand.
        BindTarget(screen, true, false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, slot.framebuffer);
        // Framebuffer 0 is the window's own. Source and destination are bound separately, as the
        // blit reads from one and writes to the other.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glBlitFramebuffer(0, 0, slot.width, slot.height, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        context_->Present();
    }
    // Taken after the interface, so its draws count towards the frame as well.
    lastFrameDrawCalls_ = drawCalls_;
    drawCalls_ = 0;
    // Meshes freed since go with their GPU buffers.
    if (++framesSincePrune_ >= 60) {
        framesSincePrune_ = 0;
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            // The cache holds weak pointers, so it does not keep meshes alive; an expired one
            // means the last owner is gone. The buffers are deleted before the entry, which holds
            // their only names.
            if (it->second.mesh.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
        std::erase_if(passPrograms_, [](const auto& e) { return e.second.shader.expired(); });
    }
}

}  // namespace engine
