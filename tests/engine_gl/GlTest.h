#pragma once
// Fixture of the drawing tests: a runtime whose frames are drawn by the GL ES
// renderer on a headless context (Mesa), at a small screen size, with helpers
// that build lit scenes and read the picture back.

#include "engine/gl/GlFrameRenderer.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/Primitives.h"
#include "engine/rendering/RenderService.h"
#include "engine/rendering/RenderSettings.h"

#include "EngineTest.h"

namespace testing_support {

class GlTest : public EngineTest {
protected:
    static constexpr int kWidth = 64, kHeight = 48;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(kWidth, kHeight);
        std::string reason;
        auto renderer = engine::GlFrameRenderer::CreateHeadless(reason);
        ASSERT_TRUE(renderer) << "no headless GL ES context: " << reason;
        gl = renderer.get();
        engine::RenderService::Current()->renderer(std::move(renderer));
        engine::RenderSettings::ambientLight(engine::Color(0, 0, 0, 1));
    }

    engine::RenderTarget& screen() { return engine::RenderService::Current()->screen(); }

    /// A camera at the origin looking along +Z, clearing to black.
    engine::Camera& MakeCamera(const engine::Vector3& position = engine::Vector3(0)) {
        auto& o = Make("Camera");
        o.transform().position(position);
        auto* camera = o.AddComponent<engine::Camera>();
        camera->clearFlags(engine::CameraClearFlags::SolidColor);
        camera->backgroundColor(engine::Color(0, 0, 0, 1));
        return *camera;
    }

    static std::shared_ptr<engine::Material> Colored(const engine::Color& color) {
        auto m = std::make_shared<engine::Material>("Test");
        m->color(color);
        return m;
    }

    engine::SceneObject& MakeBox(const engine::Vector3& position, const engine::Vector3& size,
                                 std::shared_ptr<engine::Material> material) {
        auto& o = Make("Box");
        o.transform().position(position);
        o.transform().localScale(size);
        o.AddComponent<engine::MeshFilter>()->sharedMesh(engine::Primitives::Box());
        o.AddComponent<engine::MeshRenderer>()->sharedMaterial(std::move(material));
        return o;
    }

    engine::Light& MakeLight(engine::LightType type, const engine::Vector3& position,
                             const engine::Vector3& euler = engine::Vector3(0)) {
        auto& o = Make("Light");
        o.transform().position(position);
        o.transform().rotation(engine::Euler(euler));
        auto* light = o.AddComponent<engine::Light>();
        light->type(type);
        return *light;
    }

    /// Mean brightness (0..1, the average of r, g, b) of a block of the screen.
    float Brightness(int x0, int y0, int x1, int y1) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto c = screen().GetPixel32(x, y);
                sum += (c.r + c.g + c.b) / (3.0 * 255.0);
                ++n;
            }
        return n ? static_cast<float>(sum / n) : 0.0f;
    }

    engine::GlFrameRenderer* gl = nullptr;
};

}  // namespace testing_support
