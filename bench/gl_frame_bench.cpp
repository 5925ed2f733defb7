// One drawn frame of the demo's first level at 480 x 270 (and at 1280 x 720) on
// Mesa's software driver (llvmpipe): the whole rendering step (camera, retro
// passes, the interface), and the camera's meshes alone against a plain loop that draws
// the same meshes with the same lit program and no engine.
#include <benchmark/benchmark.h>
#include <glm/gtc/type_ptr.hpp>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/gl/GlFrameRenderer.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GlShaders.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/RenderService.h"

using namespace engine;

namespace {

// Compares the engine's drawing of the first level with a bare OpenGL loop over the same meshes.
// DrawnLevel prepares the scene for all three benchmarks: it sets the resolution, hands a headless
// renderer to the render service, loads the level and ticks it until it has settled. If no
// renderer can be made, gl stays null and reason is passed to SkipWithError, so each benchmark
// tests gl before it touches the scene. The benchmarks then time the full render step, the
// camera's meshes alone, and the plain loop.
struct DrawnLevel {
    Runtime runtime{[] {
        RuntimeOptions o;
        o.logToStderr = false;
        o.settingsPath = "/dev/null";
        o.contentDir = CRAWLSPACE_CONTENT_DIR;
        return o;
    }()};
    // A borrowed pointer: the render service owns the renderer, so this is good only while runtime
    // keeps it.
    GlFrameRenderer* gl = nullptr;
    std::string reason;

    explicit DrawnLevel(int width = 480, int height = 270) {
        Screen::SetResolution(width, height);
        auto renderer = GlFrameRenderer::CreateHeadless(reason);
        if (!renderer) return;
        // Taken before the move below, which leaves the local pointer empty.
        gl = renderer.get();
        runtime.GetService<RenderService>().renderer(std::move(renderer));
        content::RegisterScenes();
        SceneManager::LoadScene(content::kLevels[0]);
        // 60 frames of 0.02 advance the game by 1.2 seconds.
        for (int i = 0; i < 60; ++i) runtime.Tick(0.02f);  // the fader has cleared, every Start has run
    }
};

// At the retro look's own size, and at the desktop player's window size, where the retro passes
// throw most pixels away.
void BM_GlFirstLevelFrame(benchmark::State& state) {
    DrawnLevel level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!level.gl) return state.SkipWithError(level.reason.c_str());
    auto& service = level.runtime.GetService<RenderService>();
    for (auto _ : state) {
        service.RenderFrame();
        // glFinish blocks until the drawing is done; without it the loop could time little more
        // than the queueing of commands.
        glFinish();
    }
    state.counters["draw_calls"] = level.gl->lastFrameDrawCalls();
}
BENCHMARK(BM_GlFirstLevelFrame)->Args({480, 270})->Args({1280, 720})->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_GlFirstLevelMeshes(benchmark::State& state) {
    DrawnLevel level;
    if (!level.gl) return state.SkipWithError(level.reason.c_str());
    Camera* camera = Camera::main();
    RenderTarget target(480, 270, "Bench");
    for (auto _ : state) {
        // Calls the renderer directly with one camera and an offscreen target, passing by the
        // service's RenderFrame and the steps it adds.
        level.gl->Render(*camera, target);
        glFinish();
    }
    // The count is divided by the iterations to give a figure per pass, comparable with the plain
    // loop's.
    state.counters["draw_calls"] = level.gl->drawCalls() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GlFirstLevelMeshes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same meshes, world matrices, lights and program, drawn by a bare loop into a framebuffer.
void BM_GlPlainLoopSameMeshes(benchmark::State& state) {
    // The level supplies the meshes and camera, and its renderer also supplies the OpenGL context
    // that the raw calls below need.
    DrawnLevel level;
    if (!level.gl) return state.SkipWithError(level.reason.c_str());
    Camera* camera = Camera::main();
    struct Item {
        GLuint vao;
        GLsizei count;
        glm::mat4 model;
        Color color;
    };
    std::vector<Item> items;
    std::vector<GLuint> buffers;
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
        auto* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh() || !r->sharedMaterial()) continue;
        const Mesh& mesh = *filter->sharedMesh();
        std::vector<float> v;
        for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
            const Vector3 p = mesh.vertices()[i], n = mesh.normals()[i];
            // Eight floats per vertex: position, normal and a zero texture coordinate. Zeros are
            // enough because the texture bound for drawing is a single white texel, the same
            // wherever it is sampled.
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, 0, 0});
        }
        GLuint vao, vbo, ibo;
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * 4), v.data(), GL_STATIC_DRAW);
        // The vertex array records the index buffer binding, so this must happen while vao is
        // bound; the draw loop then binds only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * 4),
                     mesh.triangles().data(), GL_STATIC_DRAW);
        // Must match the order and sizes packed into v above: 3 + 3 + 2 floats.
        FloatAttributes({3, 3, 2});
        // The world matrix and colour are copied once, so the timed loop reads nothing from the
        // scene objects.
        items.push_back({vao, static_cast<GLsizei>(mesh.triangles().size()), r->transform().localToWorldMatrix(),
                         r->sharedMaterial()->color()});
        buffers.insert(buffers.end(), {vbo, ibo});
    }
    // Declared after level and so destroyed before it, while the renderer is still there.
    GlProgram program;
    std::string error;
    program.Build(glsl::kLitVertex, std::string(glsl::kWorldFragmentHead) + glsl::kFog + glsl::kLitFragment, error);
    GLuint texture, framebuffer, depth, white;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 480, 270, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 480, 270);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // For a 1 x 1 texture level 0 is the whole mipmap chain, so it is complete under the default
    // minifying filter without further levels.
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const std::uint8_t w[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, w);
    // Left-handed projection with OpenGL's -1 to 1 depth range. The view matrix stands on the
    // right, so it is applied to a point first.
    const glm::mat4 viewProj = glm::perspectiveLH_NO(camera->fieldOfView() * Mathf::Deg2Rad, camera->aspect(),
                                                     camera->nearClipPlane(), camera->farClipPlane()) *
                               camera->worldToCameraMatrix();
    const glm::vec4 lamp(0, 2.5f, 8, 1), lampDir(0, 0, 1, 12), lampColor(1, 1, 1, 0), spot(0);
    for (auto _ : state) {
        // The framebuffer, state and shared uniforms are set again on every pass, so their cost
        // counts as part of a frame.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, 480, 270);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // Clockwise triangles count as front faces here. OpenGL's default is the reverse, and with
        // culling on it would drop the faces meant to be seen.
        glFrontFace(GL_CW);
        program.Use();
        glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform4f(program.Uniform("uUvST"), 1, 1, 0, 0);
        glUniform1i(program.Uniform("uLit"), 1);
        glUniform1i(program.Uniform("uLightCount"), 1);
        glUniform4fv(program.Uniform("uLightPos"), 1, glm::value_ptr(lamp));
        glUniform4fv(program.Uniform("uLightDir"), 1, glm::value_ptr(lampDir));
        glUniform4fv(program.Uniform("uLightColor"), 1, glm::value_ptr(lampColor));
        glUniform4fv(program.Uniform("uLightSpot"), 1, glm::value_ptr(spot));
        glUniform1i(program.Uniform("uFogMode"), 1);
        glUniform3f(program.Uniform("uFogParams"), 6, 35, 0);
        glBindTexture(GL_TEXTURE_2D, white);
        for (const Item& item : items) {
            glUniformMatrix4fv(program.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
            // The inverse transpose keeps normals perpendicular to their surfaces under uneven
            // scaling: a scale of (2, 1, 1) gives normals a factor of (0.5, 1, 1).
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(program.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
            glUniform4f(program.Uniform("uColor"), item.color.r, item.color.g, item.color.b, 1);
            glBindVertexArray(item.vao);
            // With an index buffer bound through the vertex array, the null pointer means byte
            // offset 0 into it.
            glDrawElements(GL_TRIANGLES, item.count, GL_UNSIGNED_INT, nullptr);
        }
        glFinish();
    }
    // Each item is drawn by exactly one call, so the list's size is the number of draws per pass.
    state.counters["draw_calls"] = static_cast<double>(items.size());
    // These handles are plain numbers that nothing releases by itself, so they are deleted here
    // while level still keeps the renderer alive.
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &texture);
    glDeleteTextures(1, &white);
    for (const Item& item : items) glDeleteVertexArrays(1, &item.vao);
    glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
}
// The same time unit and minimum run time as the engine's mesh benchmark, and the same 480 x 270
// size, let the two results be set side by side.
BENCHMARK(BM_GlPlainLoopSameMeshes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
